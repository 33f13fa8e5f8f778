#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/cloud/FIRAuthBackend.h"
#include "platform/net/HttpChannel.h"

// The hosted authentication service over its public REST API (the identity
// toolkit's accounts methods and the secure-token refresh), or its emulator.
// Requests go out one at a time, in order. The key travels in the query
// string and the tokens in the bodies; neither is ever logged.
class IdentityToolkitAuthBackend : public FIRAuthBackend {
public:
    // identityURL and secureTokenURL without a trailing "/" (for the emulator
    // "http://127.0.0.1:<port>/identitytoolkit.googleapis.com" and
    // "http://127.0.0.1:<port>/securetoken.googleapis.com").
    IdentityToolkitAuthBackend(std::string identityURL, std::string secureTokenURL, std::string apiKey);

    void signUp(const std::string& email, const std::string& password, FIRAuthSessionCallback done) override;
    void signInWithPassword(const std::string& email, const std::string& password,
                            FIRAuthSessionCallback done) override;
    void signInWithIdp(const FIRAuthCredential& credential, FIRAuthSessionCallback done) override;
    void sendPasswordReset(const std::string& email, FIRAuthErrorCallback done) override;
    void sendEmailVerification(const FIRAuthSession& session, FIRAuthErrorCallback done) override;
    void updatePassword(const FIRAuthSession& session, const std::string& password,
                        FIRAuthSessionCallback done) override;
    void lookup(const FIRAuthSession& session, FIRAuthSessionCallback done) override;
    void refresh(const FIRAuthSession& session, FIRAuthSessionCallback done) override;
    void deleteAccount(const FIRAuthSession& session, FIRAuthErrorCallback done) override;
    void waitUntilIdle() override;

private:
    using JsonCallback = std::function<void(const nlohmann::json& reply, std::shared_ptr<NSError> error)>;
    void call(const std::string& method, const nlohmann::json& body, JsonCallback done);
    // The session of a sign-in reply.
    static void signedIn(const nlohmann::json& reply, FIRAuthSessionCallback done);

    std::string identityURL_;
    std::string secureTokenURL_;
    std::string apiKey_;
    std::shared_ptr<HttpChannel> channel_ = std::make_shared<HttpChannel>();
};
