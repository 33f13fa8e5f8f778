#pragma once
#include <memory>
#include <optional>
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
    void confirmPasswordReset(const std::string& code, const std::string& newPassword,
                              FIRAuthErrorCallback done) override;
    void checkActionCode(const std::string& code, FIRActionCodeCallback done) override;
    void applyActionCode(const std::string& code, FIRAuthErrorCallback done) override;
    void updatePassword(const FIRAuthSession& session, const std::string& password,
                        FIRAuthSessionCallback done) override;
    void lookup(const FIRAuthSession& session, FIRAuthSessionCallback done) override;
    void refresh(const FIRAuthSession& session, FIRAuthSessionCallback done) override;
    void deleteAccount(const FIRAuthSession& session, FIRAuthErrorCallback done) override;
    void waitUntilIdle() override;

    // What each reply answers, read from the transfer's outcome alone (the
    // service's bodies are outside input: a field of an unexpected type is
    // taken as missing, never thrown on).
    struct SessionAnswer {
        std::optional<FIRAuthSession> session;
        std::shared_ptr<NSError> error;
    };
    // signUp, signInWithPassword.
    static SessionAnswer signInAnswerOf(const CurlOutcome& outcome);
    static SessionAnswer idpSignInAnswerOf(const CurlOutcome& outcome);
    // sendOobCode, resetPassword, delete: only whether it worked.
    static std::shared_ptr<NSError> plainAnswerOf(const CurlOutcome& outcome);
    static SessionAnswer updateAnswerOf(const FIRAuthSession& session, const CurlOutcome& outcome);
    static SessionAnswer lookupAnswerOf(const FIRAuthSession& session, const CurlOutcome& outcome);
    static SessionAnswer refreshAnswerOf(const FIRAuthSession& session, const CurlOutcome& outcome);

private:
    void call(const std::string& method, const nlohmann::json& body, std::function<void(const CurlOutcome&)> done);

    std::string identityURL_;
    std::string secureTokenURL_;
    std::string apiKey_;
    std::shared_ptr<HttpChannel> channel_ = std::make_shared<HttpChannel>();
};
