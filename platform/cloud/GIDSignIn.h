#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/NSError.h"

class UIViewController;

inline constexpr const char* kGIDSignInErrorDomain = "com.google.GIDSignIn";
enum GIDSignInErrorCode : long {
    kGIDSignInErrorCodeUnknown = -1,
    kGIDSignInErrorCodeCanceled = -5,
};

// The Google account the client signed in: its tokens and profile.
struct GIDGoogleUser {
    std::string idToken;      // idToken.tokenString
    std::string accessToken;  // accessToken.tokenString
    std::string email;        // profile.email
    std::string name;         // profile.name
};

struct GIDSignInResult {
    std::shared_ptr<GIDGoogleUser> user;
};

// The Google sign-in client. There is no Google account sheet on this system:
// the client answers what was scripted for it (a user, a cancel, an error),
// one answer per sign-in in order, and without a script it answers that
// Google sign-in is not available here. Answers come on a later turn of the main run loop.
class GIDSignIn {
public:
    using Completion = std::function<void(std::shared_ptr<GIDSignInResult>, std::shared_ptr<NSError>)>;

    static GIDSignIn& sharedInstance();
    static void resetSharedInstance();

    void setConfiguration(const std::string& clientID) { clientID_ = clientID; }
    const std::string& configuration() const { return clientID_; }
    void signInWithPresentingViewController(const std::shared_ptr<UIViewController>& presenting, Completion done);
    void signOut() { currentUser_.reset(); }
    bool hasPreviousSignIn() const { return currentUser_ != nullptr; }
    std::shared_ptr<GIDGoogleUser> currentUser() const { return currentUser_; }

    // Whether a sign-in would reach a Google account: only a scripted answer does.
    bool isAvailable() const { return !script_.empty(); }
    // The next sign-in answers with this user, or with this error code.
    void scriptUser(GIDGoogleUser user);
    void scriptError(long code);
    int signInCount() const { return signInCount_; }

private:
    struct Answer {
        std::shared_ptr<GIDGoogleUser> user;
        long errorCode = 0;
    };
    std::string clientID_;
    std::deque<Answer> script_;
    std::shared_ptr<GIDGoogleUser> currentUser_;
    int signInCount_ = 0;
};
