#include "platform/cloud/IdentityToolkitAuthBackend.h"

#include <cstdlib>

#include "platform/foundation/Clock.h"
#include "platform/net/NSURL.h"

namespace {
constexpr double kRequestTimeout = 30;

// A reply as an error of the service's domain: no reply is a network error; an
// error object carries the service's message; anything else unexpected is internal.
std::shared_ptr<NSError> errorOf(const CurlOutcome& outcome, const nlohmann::json& body) {
    if (!outcome.reply) return FIRAuthError(FIRAuthErrorCodeNetworkError, outcome.error->localizedDescription());
    if (body.is_object() && body.contains("error")) {
        const auto& error = body["error"];
        std::string message = error.is_object() ? error.value("message", "") : error.is_string() ? error.get<std::string>() : "";
        return FIRAuthError(FIRAuthErrorCodeForMessage(message), message);
    }
    if (outcome.reply->statusCode >= 300 || !body.is_object())
        return FIRAuthError(FIRAuthErrorCodeInternalError,
                            "unexpected reply (HTTP " + std::to_string(outcome.reply->statusCode) + ")");
    return nullptr;
}

double expiry(const nlohmann::json& reply, const char* key) {
    std::string seconds = reply.contains(key) && reply[key].is_string() ? reply[key].get<std::string>() : "3600";
    return Clock::current().now() + std::strtod(seconds.c_str(), nullptr);
}
}  // namespace

IdentityToolkitAuthBackend::IdentityToolkitAuthBackend(std::string identityURL, std::string secureTokenURL,
                                                       std::string apiKey)
    : identityURL_(std::move(identityURL)), secureTokenURL_(std::move(secureTokenURL)), apiKey_(std::move(apiKey)) {}

void IdentityToolkitAuthBackend::waitUntilIdle() { channel_->waitUntilIdle(); }

void IdentityToolkitAuthBackend::call(const std::string& method, const nlohmann::json& body, JsonCallback done) {
    CurlRequest request;
    request.method = "POST";
    request.url = identityURL_ + "/v1/accounts:" + method + "?key=" + stringByAddingPercentEncoding(apiKey_);
    request.headers = {"Content-Type: application/json"};
    request.body = body.dump();
    request.timeoutSeconds = kRequestTimeout;
    channel_->send(std::move(request), [done](const CurlOutcome& outcome) {
        auto reply = outcome.reply ? nlohmann::json::parse(outcome.reply->body, nullptr, false) : nlohmann::json();
        done(reply, errorOf(outcome, reply));
    });
}

void IdentityToolkitAuthBackend::signedIn(const nlohmann::json& reply, FIRAuthSessionCallback done) {
    FIRAuthSession session;
    session.uid = reply.value("localId", "");
    session.email = reply.value("email", "");
    session.displayName = reply.value("displayName", "");
    session.emailVerified = reply.value("emailVerified", false);
    session.idToken = reply.value("idToken", "");
    session.refreshToken = reply.value("refreshToken", "");
    session.expiresAt = expiry(reply, "expiresIn");
    if (session.uid.empty() || session.idToken.empty())
        return done(std::nullopt, FIRAuthError(FIRAuthErrorCodeInternalError, "sign-in reply without a session"));
    // The answer comes at once; the verified flag and the name follow with the next reload.
    done(session, nullptr);
}

void IdentityToolkitAuthBackend::signUp(const std::string& email, const std::string& password,
                                        FIRAuthSessionCallback done) {
    call("signUp", {{"email", email}, {"password", password}, {"returnSecureToken", true}},
         [done](const nlohmann::json& reply, std::shared_ptr<NSError> error) {
             if (error) return done(std::nullopt, error);
             signedIn(reply, done);
         });
}

void IdentityToolkitAuthBackend::signInWithPassword(const std::string& email, const std::string& password,
                                                    FIRAuthSessionCallback done) {
    call("signInWithPassword", {{"email", email}, {"password", password}, {"returnSecureToken", true}},
         [done](const nlohmann::json& reply, std::shared_ptr<NSError> error) {
             if (error) return done(std::nullopt, error);
             signedIn(reply, done);
         });
}

void IdentityToolkitAuthBackend::signInWithIdp(const FIRAuthCredential& credential, FIRAuthSessionCallback done) {
    std::string postBody = "providerId=" + stringByAddingPercentEncoding(credential.providerID);
    if (!credential.idToken.empty()) postBody += "&id_token=" + stringByAddingPercentEncoding(credential.idToken);
    if (!credential.accessToken.empty())
        postBody += "&access_token=" + stringByAddingPercentEncoding(credential.accessToken);
    if (!credential.rawNonce.empty()) postBody += "&nonce=" + stringByAddingPercentEncoding(credential.rawNonce);
    call("signInWithIdp",
         {{"postBody", postBody}, {"requestUri", "http://localhost"}, {"returnSecureToken", true},
          {"returnIdpCredential", true}},
         [done](const nlohmann::json& reply, std::shared_ptr<NSError> error) {
             if (error) return done(std::nullopt, error);
             // A provider answer the service could not take comes back as a 200 with an error code.
             if (reply.contains("errorMessage"))
                 return done(std::nullopt, FIRAuthError(FIRAuthErrorCodeForMessage(reply.value("errorMessage", "")),
                                                        reply.value("errorMessage", "")));
             signedIn(reply, done);
         });
}

void IdentityToolkitAuthBackend::sendPasswordReset(const std::string& email, FIRAuthErrorCallback done) {
    call("sendOobCode", {{"requestType", "PASSWORD_RESET"}, {"email", email}},
         [done](const nlohmann::json&, std::shared_ptr<NSError> error) { done(error); });
}

void IdentityToolkitAuthBackend::sendEmailVerification(const FIRAuthSession& session, FIRAuthErrorCallback done) {
    call("sendOobCode", {{"requestType", "VERIFY_EMAIL"}, {"idToken", session.idToken}},
         [done](const nlohmann::json&, std::shared_ptr<NSError> error) { done(error); });
}

void IdentityToolkitAuthBackend::updatePassword(const FIRAuthSession& session, const std::string& password,
                                                FIRAuthSessionCallback done) {
    call("update", {{"idToken", session.idToken}, {"password", password}, {"returnSecureToken", true}},
         [session, done](const nlohmann::json& reply, std::shared_ptr<NSError> error) {
             if (error) return done(std::nullopt, error);
             FIRAuthSession fresh = session;
             fresh.idToken = reply.value("idToken", session.idToken);
             fresh.refreshToken = reply.value("refreshToken", session.refreshToken);
             if (reply.contains("expiresIn")) fresh.expiresAt = expiry(reply, "expiresIn");
             done(fresh, nullptr);
         });
}

void IdentityToolkitAuthBackend::lookup(const FIRAuthSession& session, FIRAuthSessionCallback done) {
    call("lookup", {{"idToken", session.idToken}},
         [session, done](const nlohmann::json& reply, std::shared_ptr<NSError> error) {
             if (error) return done(std::nullopt, error);
             auto users = reply.find("users");
             if (users == reply.end() || !users->is_array() || users->empty() || !(*users)[0].is_object())
                 return done(std::nullopt, FIRAuthError(FIRAuthErrorCodeUserNotFound, "USER_NOT_FOUND"));
             const auto& user = (*users)[0];
             FIRAuthSession fresh = session;
             fresh.email = user.value("email", session.email);
             fresh.displayName = user.value("displayName", "");
             fresh.emailVerified = user.value("emailVerified", false);
             done(fresh, nullptr);
         });
}

void IdentityToolkitAuthBackend::refresh(const FIRAuthSession& session, FIRAuthSessionCallback done) {
    CurlRequest request;
    request.method = "POST";
    request.url = secureTokenURL_ + "/v1/token?key=" + stringByAddingPercentEncoding(apiKey_);
    request.headers = {"Content-Type: application/x-www-form-urlencoded"};
    request.body = "grant_type=refresh_token&refresh_token=" + stringByAddingPercentEncoding(session.refreshToken);
    request.timeoutSeconds = kRequestTimeout;
    channel_->send(std::move(request), [session, done](const CurlOutcome& outcome) {
        auto reply = outcome.reply ? nlohmann::json::parse(outcome.reply->body, nullptr, false) : nlohmann::json();
        if (auto error = errorOf(outcome, reply)) return done(std::nullopt, error);
        FIRAuthSession fresh = session;
        fresh.idToken = reply.value("id_token", "");
        fresh.refreshToken = reply.value("refresh_token", session.refreshToken);
        fresh.expiresAt = expiry(reply, "expires_in");
        if (fresh.idToken.empty())
            return done(std::nullopt, FIRAuthError(FIRAuthErrorCodeInternalError, "refresh reply without a token"));
        done(fresh, nullptr);
    });
}

void IdentityToolkitAuthBackend::deleteAccount(const FIRAuthSession& session, FIRAuthErrorCallback done) {
    call("delete", {{"idToken", session.idToken}},
         [done](const nlohmann::json&, std::shared_ptr<NSError> error) { done(error); });
}
