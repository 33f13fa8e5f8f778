#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/cloud/ASAuthorization.h"

// The one-time text a Sign in with Apple request is bound to, and its hash.
namespace AppleSignInNonce {
// `length` characters of "0-9", "A-Z" without "W", "a-z", "-", "." and "_",
// drawn from secure random bytes in batches of 16 (a byte of 64 or more is
// skipped); "" for a length of 0 or less.
std::string randomNonce(long length);
// SHA-256 of the text's UTF-8 bytes, 64 lower-case hexadecimal digits.
std::string stringBySha256HashingString(const std::string& text);
}  // namespace AppleSignInNonce

class AppleSignInControllerDelegate {
public:
    virtual ~AppleSignInControllerDelegate() = default;
    virtual void didSignInAppleWithUser(const std::shared_ptr<ASAuthorization>& authorization,
                                        const std::string& rawNonce) = 0;
};

// Makes the nonce, runs the Apple request (full name, then e-mail, with the
// nonce's hash) and reports the completed authorization with its raw nonce.
// A failed or cancelled request is only logged. The login screen uses it for its Apple flow.
class AppleSignInController : public ASAuthorizationControllerDelegate,
                              public std::enable_shared_from_this<AppleSignInController> {
public:
    void setAppleSignInDelegate_(std::weak_ptr<AppleSignInControllerDelegate> delegate) {
        appleSignInDelegate_ = std::move(delegate);
    }
    // Called after a failed request (the login screen stops its loader).
    void setOnError(std::function<void()> onError) { onError_ = std::move(onError); }

    void appleSignInTapped() { startSignInWithAppleFlow(); }
    void startSignInWithAppleFlow();
    const std::string& currentNonce() const { return currentNonce_; }

    void didCompleteWithAuthorization(const std::shared_ptr<ASAuthorizationController>& controller,
                                      const std::shared_ptr<ASAuthorization>& authorization) override;
    void didCompleteWithError(const std::shared_ptr<ASAuthorizationController>& controller,
                              const std::shared_ptr<NSError>& error) override;

private:
    std::weak_ptr<AppleSignInControllerDelegate> appleSignInDelegate_;
    std::function<void()> onError_;
    std::string currentNonce_;
    std::shared_ptr<ASAuthorizationController> running_;
};
