#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/FIRAuthBackend.h"

// The signed-in account as the system reads it.
struct FIRUser {
    std::string uid;
    std::string email;
    std::string displayName;
    bool isEmailVerified = false;
};

// Credentials, as the service's providers make them.
struct FIREmailAuthProvider {
    static FIRAuthCredential credentialWithEmail(const std::string& email, const std::string& password) {
        return {"password", email, password, "", "", ""};
    }
};
struct FIRGoogleAuthProvider {
    static FIRAuthCredential credentialWithIDToken(const std::string& idToken, const std::string& accessToken) {
        return {"google.com", "", "", idToken, accessToken, ""};
    }
};
struct FIROAuthProvider {
    static FIRAuthCredential credentialWithProviderID(const std::string& providerID, const std::string& idToken,
                                                      const std::string& rawNonce) {
        return {providerID, "", "", idToken, "", rawNonce};
    }
};

// The authentication service: who is signed in, and the requests about the
// account. One shared instance over one backend: the embedded one by default,
// the hosted one when the cloud configuration says so. The session (tokens
// included) is kept in the credential store, a file of the container outside
// the settings ("Library/Keychain/auth-session.json", owner-only), so it
// outlives a settings reset as a phone's keychain outlives a reinstall.
// Every completion runs exactly once, on a later turn of the main run loop.
class FIRAuth {
public:
    using UserCallback = std::function<void(std::shared_ptr<FIRUser>, std::shared_ptr<NSError>)>;
    using ErrorCallback = std::function<void(std::shared_ptr<NSError>)>;
    using TokenCallback = std::function<void(const std::string& idToken, std::shared_ptr<NSError>)>;

    static FIRAuth& auth();
    // Forgets the shared instance; the next auth() starts again from the stored session.
    static void resetAuth();
    // The shared instance becomes one over `backend` (tests point it at a
    // hosted service's stand-in); it starts from the stored session.
    static void useBackend(std::unique_ptr<FIRAuthBackend> backend);

    explicit FIRAuth(std::unique_ptr<FIRAuthBackend> backend);
    FIRAuthBackend& backend() { return *backend_; }

    std::shared_ptr<FIRUser> currentUser() const { return user_; }
    // A session made elsewhere, without tokens (tests of the callers).
    void setCurrentUser(std::shared_ptr<FIRUser> user);

    void createUserWithEmail(const std::string& email, const std::string& password, UserCallback done);
    void signInWithEmail(const std::string& email, const std::string& password, UserCallback done);
    void signInWithCredential(const FIRAuthCredential& credential, UserCallback done);
    void sendPasswordResetWithEmail(const std::string& email, ErrorCallback done);
    // With the code of a reset mail: the account's new password. Nobody need be signed in.
    void confirmPasswordResetWithCode(const std::string& code, const std::string& newPassword, ErrorCallback done);
    // What a mailed code is for and the address it was sent to; the code stays unused.
    void checkActionCode(const std::string& code, FIRActionCodeCallback done);
    // With the code of an address-check mail: the account's address counts as verified.
    void applyActionCode(const std::string& code, ErrorCallback done);
    // Forgets the session here; the service keeps the account. Always succeeds.
    bool signOut();

    // The current user's requests; with nobody signed in they fail with
    // FIRAuthErrorCodeUserNotFound. Re-authentication checks the password of
    // the current account (another account's is a user mismatch) and keeps its fresh tokens.
    void reauthenticateWithCredential(const FIRAuthCredential& credential, ErrorCallback done);
    void updatePassword(const std::string& password, ErrorCallback done);
    void reloadUser(ErrorCallback done);
    void sendEmailVerification(ErrorCallback done);
    // The current ID token for the database: at once while it is fresh, else
    // after a refresh; callers waiting on one refresh are answered in order.
    void getIDToken(TokenCallback done);

    // Waits until the backend has nothing in flight and what it answered has
    // run on the main loop, a few rounds deep (tests).
    void waitUntilIdle();

    static std::filesystem::path sessionFile();

private:
    void adopt(const FIRAuthSession& session);
    void forget();
    bool requireUser(const ErrorCallback& done) const;

    std::unique_ptr<FIRAuthBackend> backend_;
    std::optional<FIRAuthSession> session_;
    std::shared_ptr<FIRUser> user_;
    std::vector<TokenCallback> waitingForToken_;
};
