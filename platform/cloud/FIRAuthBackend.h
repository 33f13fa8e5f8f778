#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/cloud/FIRAuthErrors.h"

// What the authentication service knows of a signed-in session. The tokens are
// secrets: they are kept in the credential store and never logged.
struct FIRAuthSession {
    std::string uid;
    std::string email;
    std::string displayName;
    bool emailVerified = false;
    std::string idToken;
    std::string refreshToken;
    double expiresAt = 0;  // seconds since 1970 on the application's clock
};

// A credential to sign in with: an e-mail and password, or an identity
// provider's token ("google.com" with an ID and access token, "apple.com"
// with an ID token and the raw nonce its request carried).
struct FIRAuthCredential {
    std::string providerID;  // "password", "google.com", "apple.com"
    std::string email;
    std::string password;
    std::string idToken;
    std::string accessToken;
    std::string rawNonce;
};

using FIRAuthSessionCallback = std::function<void(std::optional<FIRAuthSession>, std::shared_ptr<NSError>)>;
using FIRAuthErrorCallback = std::function<void(std::shared_ptr<NSError>)>;

// What a mailed one-time code is for ("VERIFY_EMAIL", "PASSWORD_RESET") and the
// address of the account it was sent to.
struct FIRActionCodeInfo {
    std::string operation;
    std::string email;
};
using FIRActionCodeCallback = std::function<void(std::optional<FIRActionCodeInfo>, std::shared_ptr<NSError>)>;

// One implementation of the authentication service: the embedded one, or the
// hosted one over its REST API. Every callback runs exactly once, on a later
// turn of the main run loop; errors carry the service's codes (FIRAuthErrors.h).
class FIRAuthBackend {
public:
    virtual ~FIRAuthBackend() = default;
    virtual void signUp(const std::string& email, const std::string& password, FIRAuthSessionCallback done) = 0;
    virtual void signInWithPassword(const std::string& email, const std::string& password,
                                    FIRAuthSessionCallback done) = 0;
    virtual void signInWithIdp(const FIRAuthCredential& credential, FIRAuthSessionCallback done) = 0;
    virtual void sendPasswordReset(const std::string& email, FIRAuthErrorCallback done) = 0;
    virtual void sendEmailVerification(const FIRAuthSession& session, FIRAuthErrorCallback done) = 0;
    // Sets the password of the account a reset mail's code was sent for; the code is then used up.
    virtual void confirmPasswordReset(const std::string& code, const std::string& newPassword,
                                      FIRAuthErrorCallback done) = 0;
    // What a mailed code is for and whom it was sent to, leaving the code unused.
    virtual void checkActionCode(const std::string& code, FIRActionCodeCallback done) = 0;
    // Applies an address-check mail's code: the account's address counts as verified.
    virtual void applyActionCode(const std::string& code, FIRAuthErrorCallback done) = 0;
    // The answer carries new tokens: the old ones are no longer good.
    virtual void updatePassword(const FIRAuthSession& session, const std::string& password,
                                FIRAuthSessionCallback done) = 0;
    // The account as the service holds it now (e-mail, name, verified flag).
    virtual void lookup(const FIRAuthSession& session, FIRAuthSessionCallback done) = 0;
    // A fresh ID token for the session's refresh token.
    virtual void refresh(const FIRAuthSession& session, FIRAuthSessionCallback done) = 0;
    virtual void deleteAccount(const FIRAuthSession& session, FIRAuthErrorCallback done) = 0;
    // Waits until nothing is in flight (tests, shutdown).
    virtual void waitUntilIdle() {}
};
