#pragma once
#include <functional>
#include <memory>
#include <string>

#include "account/services/SignInMessages.h"
#include "platform/cloud/ASAuthorization.h"
#include "platform/cloud/GIDSignIn.h"
#include "platform/foundation/NSError.h"

// What the authentication service reports to its one delegate. Codes are the
// sign-in codes of SignInMessages.h.
class ZVFIRAuthenticationDelegate {
public:
    virtual ~ZVFIRAuthenticationDelegate() = default;
    virtual void didSignUpWithSuccess() = 0;
    virtual void didSignUpWithError(long code) = 0;
    virtual void didSignInWithSuccess() = 0;
    virtual void didSignInWithError(long code) = 0;
    virtual void didSendPasswordResetSuccess() = 0;
    virtual void didSendPasswordResetError(long code) = 0;
    virtual void didSignInWithGoogleTapped() {}
    virtual void didSignInWithAppleTapped() {}
    virtual void didReloadUser() {}
};

// The one place where the system talks to the authentication service: e-mail
// sign-up and sign-in, the reset mail, the password check and change, Google
// and Apple sign-in (which also write the user's cloud record), sign-out, and
// the local account record. Made per owner; the delegate is held weakly.
//
// Every request ends exactly once: a failure the code tables do not name
// still ends the request (its completion gets NO, and on the Google and Apple
// paths the delegate hears kSignInCodeUnknown), so no busy indicator is left turning.
// The log line before the service's own words for a sign-up it refused with a
// code that has no message on screen.
inline constexpr const char* kSignUpRefused = "Sign up refused by the authentication service: ";

class ZVFIRAuthentication : public std::enable_shared_from_this<ZVFIRAuthentication> {
public:
    using BoolCompletion = std::function<void(bool)>;
    using CodeCompletion = std::function<void(long code)>;

    void setAuthDelegate_(const std::shared_ptr<ZVFIRAuthenticationDelegate>& delegate) { authDelegate_ = delegate; }
    std::shared_ptr<ZVFIRAuthenticationDelegate> authDelegate() const { return authDelegate_.lock(); }

    void createUser(const std::string& email, const std::string& password, BoolCompletion completion);
    void signIn(const std::string& email, const std::string& password, BoolCompletion completion);
    void sendpasswordReset(const std::string& email);
    // Sets the new password of the account a reset mail's code was sent for;
    // nobody need be signed in, and nobody is signed in by it.
    void confirmPasswordReset(const std::string& code, const std::string& newPassword,
                              std::function<void(PasswordResetResult)> completion);
    // completion(0) for the right password, (3) for a wrong one, another code for any other failure.
    void oldPasswordVerificationWithEmail(const std::string& email, const std::string& password,
                                          CodeCompletion completion);
    // completion(0) after the change, (3) for any failure.
    void changePassword(const std::string& password, CodeCompletion completion);
    void reloadUser();
    bool isUserSignedIn();
    // Writes the local account record; then the account's own name and
    // profile copy come back from its cloud record, since a sign-out forgot them here.
    void saveUserSignInStatus();

    void signInGoogleWithCompletion(BoolCompletion completion);
    void signInWithGoogle(const std::shared_ptr<GIDGoogleUser>& user, const std::shared_ptr<NSError>& error);
    void signInWithAppleCompletion(BoolCompletion completion);
    void signInWithApple(const std::shared_ptr<ASAuthorization>& authorization, const std::string& rawNonce);

    // Signs out here, removes the local account record and profile copy, and
    // forgets the account's name, subscription and profile in memory.
    static void signoutWithCompletion(BoolCompletion completion);

private:
    void signInWithCredential(const struct FIRAuthCredential& credential);
    void finishCredentialSignIn(bool success);
    void profileAfterCredentialSignIn();

    std::weak_ptr<ZVFIRAuthenticationDelegate> authDelegate_;

    BoolCompletion googleCompletionHandler_;
};

// Sends the address-verification mail after a sign-up.
class AuthorizationProtocol {
public:
    virtual ~AuthorizationProtocol() = default;
    virtual void didSendEmailVerificationWithSuccess() = 0;
    virtual void didSendEmailVerificationWithError(long code) = 0;
};

class Authorization {
public:
    void setAuthrizeDelegate_(const std::shared_ptr<AuthorizationProtocol>& delegate) { authrizeDelegate_ = delegate; }
    // completion(YES, nil) when the mail went out, (NO, the error) for any failure.
    void sendEmailVerificationWithCompletion(std::function<void(bool, std::shared_ptr<NSError>)> completion);
    bool authorizedUser() const { return true; }

private:
    std::weak_ptr<AuthorizationProtocol> authrizeDelegate_;
};
