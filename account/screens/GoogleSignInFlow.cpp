/*
 * Starts Google sign-in from the given controller, with the client configuration set first, and
 * hands the outcome to the authentication service.
 */
#include "account/screens/GoogleSignInFlow.h"

#include "account/services/ZVFIRAuthentication.h"
#include "platform/cloud/GIDSignIn.h"
#include "platform/net/CloudConfiguration.h"

void startGoogleSignInFlow(const std::shared_ptr<UIViewController>& presenter,
                           const std::weak_ptr<ZVFIRAuthentication>& auth) {
    auto& google = GIDSignIn::sharedInstance();
    google.setConfiguration(CloudConfiguration::value("DRIVLO_GOOGLE_CLIENT_ID", "googleClientID"));
    google.signInWithPresentingViewController(
        presenter, [auth](std::shared_ptr<GIDSignInResult> result, std::shared_ptr<NSError> error) {
            // Without a result the service gets a null user beside the error; if the service is
            // gone, the outcome is dropped.
            if (auto service = auth.lock()) service->signInWithGoogle(result ? result->user : nullptr, error);
        });
}
