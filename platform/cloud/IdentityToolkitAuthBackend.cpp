/*
 * Carries out account operations by POSTing to the hosted service's REST API and turning the
 * replies into sessions or errors. Account methods go through call() as JSON, while refresh builds
 * its own form-encoded request for the token address; both use the same channel. A reply is parsed
 * by bodyOf, screened by errorOf and then read by the ...AnswerOf function that fits the
 * operation. The answering() adapters join such a reader to the caller's callback. No session is
 * stored here: methods that need one get it from the caller and hand back an updated copy.
 */
#include "platform/cloud/IdentityToolkitAuthBackend.h"

#include <cmath>
#include <cstdlib>

#include "platform/foundation/Clock.h"
#include "platform/net/NSURL.h"

namespace {
constexpr double kRequestTimeout = 30;
constexpr double kDefaultLifetime = 3600;

// The fallback covers a missing key, a value that is not a string, and an `object` that is not a
// JSON object. An empty string that is present is returned as it is.
std::string textAt(const nlohmann::json& object, const char* key, const std::string& fallback = "") {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Only a JSON true counts; the string "true" or the number 1 reads as false.
bool flagAt(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

nlohmann::json bodyOf(const CurlOutcome& outcome) {
    // With exceptions turned off, malformed text gives a discarded value instead of throwing. That
    // value is not an object, so errorOf reports it as an unexpected reply.
    return outcome.reply ? nlohmann::json::parse(outcome.reply->body, nullptr, false) : nlohmann::json();
}

// A reply as an error of the service's domain: no reply is a network error; an
// error object carries the service's message; anything else unexpected is internal.
std::shared_ptr<NSError> errorOf(const CurlOutcome& outcome, const nlohmann::json& body) {
    // Must come first, because the checks below read outcome.reply. An outcome without a reply has
    // to carry an error, whose text is used here.
    if (!outcome.reply) return FIRAuthError(FIRAuthErrorCodeNetworkError, outcome.error->localizedDescription());
    if (body.is_object() && body.contains("error")) {
        const auto& error = body["error"];
        // The error may be an object with a message or a bare string. Any other shape leaves the
        // message empty, which maps to the internal error.
        std::string message = error.is_object() ? textAt(error, "message") : error.is_string() ? error.get<std::string>() : "";
        return FIRAuthError(FIRAuthErrorCodeForMessage(message), message);
    }
    // A null result therefore promises a JSON object with a status below 300 and no "error" key,
    // and the readers rely on this when they look up fields without further checks.
    if (outcome.reply->statusCode >= 300 || !body.is_object())
        return FIRAuthError(FIRAuthErrorCodeInternalError,
                            "unexpected reply (HTTP " + std::to_string(outcome.reply->statusCode) + ")");
    return nullptr;
}

// A lifetime that is not a finite, non-negative number of seconds would never
// expire (or never stop expiring) and could not be kept in the credential store.
double expiry(const nlohmann::json& reply, const char* key) {
    // The lifetime is read as a string: "1800" gives now + 1800, while a missing key or a JSON
    // number gives the default 3600.
    std::string text = textAt(reply, key);
    double seconds = text.empty() ? kDefaultLifetime : std::strtod(text.c_str(), nullptr);
    // The upper limit is 31,536,000 seconds. A reply of "40000000" exceeds it and is treated as
    // 3600, not cut down to the limit.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 365 * 86400.0) seconds = kDefaultLifetime;
    return Clock::current().now() + seconds;
}

using SessionAnswer = IdentityToolkitAuthBackend::SessionAnswer;

SessionAnswer failed(std::shared_ptr<NSError> error) { return {std::nullopt, std::move(error)}; }

// The session of a sign-in reply.
SessionAnswer signedIn(const nlohmann::json& reply) {
    FIRAuthSession session;
    session.uid = textAt(reply, "localId");
    session.email = textAt(reply, "email");
    session.displayName = textAt(reply, "displayName");
    session.emailVerified = flagAt(reply, "emailVerified");
    session.idToken = textAt(reply, "idToken");
    session.refreshToken = textAt(reply, "refreshToken");
    session.expiresAt = expiry(reply, "expiresIn");
    // Without a uid or an ID token there is no usable session, so the sign-in fails even though
    // the service reported success. A missing refresh token is let through.
    if (session.uid.empty() || session.idToken.empty())
        return failed(FIRAuthError(FIRAuthErrorCodeInternalError, "sign-in reply without a session"));
    // The answer comes at once; the verified flag and the name follow with the next reload.
    return {session, nullptr};
}

std::function<void(const CurlOutcome&)> answering(FIRAuthSessionCallback done,
                                                  std::function<SessionAnswer(const CurlOutcome&)> read) {
    // Both functions are moved into the closure, because the reply arrives after the method that
    // built it has returned.
    return [done = std::move(done), read = std::move(read)](const CurlOutcome& outcome) {
        auto answer = read(outcome);
        done(std::move(answer.session), std::move(answer.error));
    };
}

std::function<void(const CurlOutcome&)> answering(FIRAuthErrorCallback done) {
    return [done = std::move(done)](const CurlOutcome& outcome) {
        // A null error tells the caller that the operation succeeded; the body of a good reply is
        // dropped.
        done(IdentityToolkitAuthBackend::plainAnswerOf(outcome));
    };
}
}  // namespace

SessionAnswer IdentityToolkitAuthBackend::signInAnswerOf(const CurlOutcome& outcome) {
    auto reply = bodyOf(outcome);
    if (auto error = errorOf(outcome, reply)) return failed(error);
    return signedIn(reply);
}

SessionAnswer IdentityToolkitAuthBackend::idpSignInAnswerOf(const CurlOutcome& outcome) {
    auto reply = bodyOf(outcome);
    if (auto error = errorOf(outcome, reply)) return failed(error);
    // A provider answer the service could not take comes back as a 200 with an error code.
    if (reply.contains("errorMessage")) {
        std::string message = textAt(reply, "errorMessage");
        return failed(FIRAuthError(FIRAuthErrorCodeForMessage(message), message));
    }
    return signedIn(reply);
}

std::shared_ptr<NSError> IdentityToolkitAuthBackend::plainAnswerOf(const CurlOutcome& outcome) {
    return errorOf(outcome, bodyOf(outcome));
}

SessionAnswer IdentityToolkitAuthBackend::updateAnswerOf(const FIRAuthSession& session, const CurlOutcome& outcome) {
    auto reply = bodyOf(outcome);
    if (auto error = errorOf(outcome, reply)) return failed(error);
    // Starts from the caller's session, so the uid, e-mail, name and verified flag survive a reply
    // that carries only tokens.
    FIRAuthSession fresh = session;
    // A token missing from the reply keeps its old value, and the expiry below changes only if the
    // reply names one. Calling expiry() regardless would give the old token a new default hour.
    fresh.idToken = textAt(reply, "idToken", session.idToken);
    fresh.refreshToken = textAt(reply, "refreshToken", session.refreshToken);
    if (reply.contains("expiresIn")) fresh.expiresAt = expiry(reply, "expiresIn");
    return {fresh, nullptr};
}

SessionAnswer IdentityToolkitAuthBackend::lookupAnswerOf(const FIRAuthSession& session, const CurlOutcome& outcome) {
    auto reply = bodyOf(outcome);
    if (auto error = errorOf(outcome, reply)) return failed(error);
    auto users = reply.find("users");
    // The order matters: the first element may be read only once the list is known to be a
    // non-empty array. An empty list means that the account is gone.
    if (users == reply.end() || !users->is_array() || users->empty() || !(*users)[0].is_object())
        return failed(FIRAuthError(FIRAuthErrorCodeUserNotFound, "USER_NOT_FOUND"));
    const auto& user = (*users)[0];
    FIRAuthSession fresh = session;
    fresh.email = textAt(user, "email", session.email);
    // Unlike the e-mail, the name and the verified flag have no fallback to the old session, so a
    // field missing from the reply clears them. Tokens and expiry stay as they were.
    fresh.displayName = textAt(user, "displayName");
    fresh.emailVerified = flagAt(user, "emailVerified");
    return {fresh, nullptr};
}

SessionAnswer IdentityToolkitAuthBackend::refreshAnswerOf(const FIRAuthSession& session, const CurlOutcome& outcome) {
    auto reply = bodyOf(outcome);
    if (auto error = errorOf(outcome, reply)) return failed(error);
    FIRAuthSession fresh = session;
    // This endpoint uses names such as id_token and expires_in, unlike the account methods. No old
    // ID token is used as a fallback, so a reply without one is caught below instead of passing
    // the stale token off as fresh.
    fresh.idToken = textAt(reply, "id_token");
    fresh.refreshToken = textAt(reply, "refresh_token", session.refreshToken);
    fresh.expiresAt = expiry(reply, "expires_in");
    if (fresh.idToken.empty())
        return failed(FIRAuthError(FIRAuthErrorCodeInternalError, "refresh reply without a token"));
    return {fresh, nullptr};
}

IdentityToolkitAuthBackend::IdentityToolkitAuthBackend(std::string identityURL, std::string secureTokenURL,
                                                       std::string apiKey)
    : identityURL_(std::move(identityURL)), secureTokenURL_(std::move(secureTokenURL)), apiKey_(std::move(apiKey)) {}

// Token refreshes use the same channel as the account calls, so this waits for both.
void IdentityToolkitAuthBackend::waitUntilIdle() { channel_->waitUntilIdle(); }

void IdentityToolkitAuthBackend::call(const std::string& method, const nlohmann::json& body,
                                      std::function<void(const CurlOutcome&)> done) {
    CurlRequest request;
    request.method = "POST";
    // For the method "signUp" the address ends in "/v1/accounts:signUp?key=" and the key, which is
    // encoded so that no character in it can break the query.
    request.url = identityURL_ + "/v1/accounts:" + method + "?key=" + stringByAddingPercentEncoding(apiKey_);
    request.headers = {"Content-Type: application/json"};
    request.body = body.dump();
    request.timeoutSeconds = kRequestTimeout;
    channel_->send(std::move(request), std::move(done));
}

void IdentityToolkitAuthBackend::signUp(const std::string& email, const std::string& password,
                                        FIRAuthSessionCallback done) {
    call("signUp", {{"email", email}, {"password", password}, {"returnSecureToken", true}},
         answering(std::move(done), signInAnswerOf));
}

void IdentityToolkitAuthBackend::signInWithPassword(const std::string& email, const std::string& password,
                                                    FIRAuthSessionCallback done) {
    call("signInWithPassword", {{"email", email}, {"password", password}, {"returnSecureToken", true}},
         answering(std::move(done), signInAnswerOf));
}

void IdentityToolkitAuthBackend::signInWithIdp(const FIRAuthCredential& credential, FIRAuthSessionCallback done) {
    // postBody is a form-encoded string inside the JSON body, so each value is percent-encoded on
    // its own; a raw "&" or "+" in a token would change its meaning. Empty parts are left out: an
    // Apple credential with an ID token and a nonce gives
    // "providerId=apple.com&id_token=...&nonce=...".
    std::string postBody = "providerId=" + stringByAddingPercentEncoding(credential.providerID);
    if (!credential.idToken.empty()) postBody += "&id_token=" + stringByAddingPercentEncoding(credential.idToken);
    if (!credential.accessToken.empty())
        postBody += "&access_token=" + stringByAddingPercentEncoding(credential.accessToken);
    if (!credential.rawNonce.empty()) postBody += "&nonce=" + stringByAddingPercentEncoding(credential.rawNonce);
    call("signInWithIdp",
         {{"postBody", postBody}, {"requestUri", "http://localhost"}, {"returnSecureToken", true},
          {"returnIdpCredential", true}},
         answering(std::move(done), idpSignInAnswerOf));
}

void IdentityToolkitAuthBackend::sendPasswordReset(const std::string& email, FIRAuthErrorCallback done) {
    call("sendOobCode", {{"requestType", "PASSWORD_RESET"}, {"email", email}}, answering(std::move(done)));
}

void IdentityToolkitAuthBackend::sendEmailVerification(const FIRAuthSession& session, FIRAuthErrorCallback done) {
    // The account is named by its ID token here, not by an address as in a password reset, so the
    // session must still hold a valid one.
    call("sendOobCode", {{"requestType", "VERIFY_EMAIL"}, {"idToken", session.idToken}}, answering(std::move(done)));
}

void IdentityToolkitAuthBackend::confirmPasswordReset(const std::string& code, const std::string& newPassword,
                                                      FIRAuthErrorCallback done) {
    // The newPassword field is what makes this request change the password; checkActionCode calls
    // the same method without it.
    call("resetPassword", {{"oobCode", code}, {"newPassword", newPassword}}, answering(std::move(done)));
}

void IdentityToolkitAuthBackend::checkActionCode(const std::string& code, FIRActionCodeCallback done) {
    // A reset request without a new password only tells what the code is for.
    call("resetPassword", {{"oobCode", code}}, [done = std::move(done)](const CurlOutcome& outcome) {
        auto reply = bodyOf(outcome);
        if (auto error = errorOf(outcome, reply)) return done(std::nullopt, error);
        done(FIRActionCodeInfo{textAt(reply, "requestType"), textAt(reply, "email")}, nullptr);
    });
}

void IdentityToolkitAuthBackend::applyActionCode(const std::string& code, FIRAuthErrorCallback done) {
    // The code alone identifies the account, so this works with nobody signed in.
    call("update", {{"oobCode", code}}, answering(std::move(done)));
}

void IdentityToolkitAuthBackend::updatePassword(const FIRAuthSession& session, const std::string& password,
                                                FIRAuthSessionCallback done) {
    // The session is copied into the reader below, which merges the new tokens into it when the
    // reply comes, whatever the caller has done with its own by then.
    call("update", {{"idToken", session.idToken}, {"password", password}, {"returnSecureToken", true}},
         answering(std::move(done), [session](const CurlOutcome& o) { return updateAnswerOf(session, o); }));
}

void IdentityToolkitAuthBackend::lookup(const FIRAuthSession& session, FIRAuthSessionCallback done) {
    call("lookup", {{"idToken", session.idToken}},
         answering(std::move(done), [session](const CurlOutcome& o) { return lookupAnswerOf(session, o); }));
}

void IdentityToolkitAuthBackend::refresh(const FIRAuthSession& session, FIRAuthSessionCallback done) {
    CurlRequest request;
    request.method = "POST";
    request.url = secureTokenURL_ + "/v1/token?key=" + stringByAddingPercentEncoding(apiKey_);
    request.headers = {"Content-Type: application/x-www-form-urlencoded"};
    // The refresh token is encoded because this body is a form, where a raw "+" would be read as a
    // space.
    request.body = "grant_type=refresh_token&refresh_token=" + stringByAddingPercentEncoding(session.refreshToken);
    request.timeoutSeconds = kRequestTimeout;
    channel_->send(std::move(request),
                   answering(std::move(done), [session](const CurlOutcome& o) { return refreshAnswerOf(session, o); }));
}

void IdentityToolkitAuthBackend::deleteAccount(const FIRAuthSession& session, FIRAuthErrorCallback done) {
    // Only the service's account is deleted here; dropping the local session is left to the caller
    // once `done` reports no error.
    call("delete", {{"idToken", session.idToken}}, answering(std::move(done)));
}
