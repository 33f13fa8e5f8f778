/*
 * Runs a Sign in with Apple request from a fresh random nonce to its answer. The request carries
 * the nonce's hash, while the raw text stays in currentNonce_ and reaches the delegate with the
 * authorization. Either answer releases the running controller.
 */
#include "account/services/AppleSignInController.h"

#include "platform/cloud/CloudCrypto.h"
#include "platform/foundation/SystemLog.h"

std::string AppleSignInNonce::randomNonce(long length) {
    static const char alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
    static_assert(sizeof alphabet - 1 == 64);
    std::string nonce;
    while (long(nonce.size()) < length)
        for (auto byte : CloudCrypto::randomBytes(16)) {
            if (long(nonce.size()) == length) break;
            // Taking only bytes 0 to 63 keeps the 64 characters equally likely. About one byte in
            // four passes, so a batch of 16 yields four characters on average and a nonce of 32
            // needs about eight batches.
            if (byte < 64) nonce += alphabet[byte];
        }
    return nonce;
}

std::string AppleSignInNonce::stringBySha256HashingString(const std::string& text) {
    return CloudCrypto::sha256Hex(text);
}

void AppleSignInController::startSignInWithAppleFlow() {
    currentNonce_ = AppleSignInNonce::randomNonce(32);
    auto request = ASAuthorizationAppleIDProvider().createRequest();
    request->requestedScopes = {"fullName", "email"};
    request->nonce = AppleSignInNonce::stringBySha256HashingString(currentNonce_);
    running_ = std::make_shared<ASAuthorizationController>(std::vector{request});
    // weak_from_this() is empty unless a shared_ptr owns this object, and then no answer would
    // arrive here.
    running_->setDelegate(weak_from_this());
    running_->performRequests();
}

void AppleSignInController::didCompleteWithAuthorization(const std::shared_ptr<ASAuthorizationController>&,
                                                         const std::shared_ptr<ASAuthorization>& authorization) {
    running_.reset();
    if (auto delegate = appleSignInDelegate_.lock()) delegate->didSignInAppleWithUser(authorization, currentNonce_);
}

void AppleSignInController::didCompleteWithError(const std::shared_ptr<ASAuthorizationController>&,
                                                 const std::shared_ptr<NSError>& error) {
    running_.reset();
    SystemLog::write("Sign in with Apple errored: " + (error ? error->localizedDescription() : std::string("(null)")));
    if (onError_) onError_();
}
