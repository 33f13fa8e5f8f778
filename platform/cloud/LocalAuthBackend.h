#pragma once
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/cloud/CloudCrypto.h"
#include "platform/cloud/FIRAuthBackend.h"

// The embedded authentication service, the default: accounts live in a file
// of the container ("Library/Application Support/LocalAuth.json", owner-only),
// passwords as salted slow hashes with their round counts. It answers as the hosted service does,
// with the service's legacy codes (an unknown address and a wrong password
// are told apart). Its reset and address-check mails go to this device's
// outbox (LocalAuthMail) with a one-time code, of which the account keeps
// only the digest and the expiry (on the wall clock, Clock::wall, whatever
// clock the run follows); a newer code of a kind replaces the older.
class LocalAuthBackend : public FIRAuthBackend {
public:
    // New and changed passwords get `passwordIterations` rounds; a password
    // stored with fewer is hashed again at its next successful sign-in.
    explicit LocalAuthBackend(std::filesystem::path file = defaultFile(),
                              int passwordIterations = CloudCrypto::kPasswordIterations);
    static std::filesystem::path defaultFile();

    void signUp(const std::string& email, const std::string& password, FIRAuthSessionCallback done) override;
    void signInWithPassword(const std::string& email, const std::string& password,
                            FIRAuthSessionCallback done) override;
    void signInWithIdp(const FIRAuthCredential& credential, FIRAuthSessionCallback done) override;
    void sendPasswordReset(const std::string& email, FIRAuthErrorCallback done) override;
    void sendEmailVerification(const FIRAuthSession& session, FIRAuthErrorCallback done) override;
    void confirmPasswordReset(const std::string& code, const std::string& newPassword,
                              FIRAuthErrorCallback done) override;
    void checkActionCode(const std::string& code, FIRActionCodeCallback done) override;
    void applyActionCode(const std::string& code, FIRAuthErrorCallback done) override;
    void updatePassword(const FIRAuthSession& session, const std::string& password,
                        FIRAuthSessionCallback done) override;
    void lookup(const FIRAuthSession& session, FIRAuthSessionCallback done) override;
    void refresh(const FIRAuthSession& session, FIRAuthSessionCallback done) override;
    void deleteAccount(const FIRAuthSession& session, FIRAuthErrorCallback done) override;

    // An administrator's switch: a disabled account cannot sign in.
    void setDisabled(const std::string& email, bool disabled);
    // The service's removal of an account: its address, password hash and
    // codes are gone, the address free for a new account. False when there was none.
    bool removeAccount(const std::string& uid);

private:
    nlohmann::json* userByEmail(const std::string& email);
    std::string uidOf(const nlohmann::json* user) const;
    // Mails a new code of `kind` for the account and keeps its digest; the error code when it could not.
    long mailCode(const std::string& uid, const std::string& kind);
    // The account holding the live code `typed` of `kind`; an expired one is dropped and told apart.
    struct CodeOwner {
        std::string uid;
        long error = 0;
    };
    CodeOwner ownerOfCode(const std::string& typed, const std::string& kind);
    FIRAuthSession sessionFor(const std::string& uid) const;
    void save() const;

    // The stored form of `password`; nothing when the digest failed.
    std::optional<std::string> storedPassword(const std::string& password) const;

    std::filesystem::path file_;
    int passwordIterations_;
    nlohmann::json users_ = nlohmann::json::object();  // uid -> account
};
