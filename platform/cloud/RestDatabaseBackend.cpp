/*
 * Turns database reads and updates into HTTP requests and their replies into a value or an
 * NSError. Both kinds share one address builder and one channel, which keeps them in order.
 * Interpreting a reply is left to static functions that need only the transfer's outcome, so the
 * completion blocks capture nothing but the caller's callback. The address builder and the write
 * interpretation also serve the watch streams.
 */
#include "platform/cloud/RestDatabaseBackend.h"

#include "platform/cloud/DatabasePaths.h"
#include "platform/net/NSURL.h"

namespace {
constexpr double kRequestTimeout = 30;

// The reply as the database's error: no reply is a network error; the
// service's {"error": "..."} text is kept ("Permission denied" for 401/403).
std::shared_ptr<NSError> errorOf(const CurlOutcome& outcome, const nlohmann::json& body) {
    // An outcome without a reply must carry an error, which is read here unchecked.
    if (!outcome.reply)
        return NSError::errorWithDomain(FIRDatabaseErrorDomain, FIRDatabaseErrorNetwork,
                                        outcome.error->localizedDescription());
    const long status = outcome.reply->statusCode;
    if (status >= 200 && status < 300) return nullptr;
    // A 503 with an HTML page as its body becomes "HTTP 503"; the service's own text is used only
    // when "error" is a string.
    std::string text = body.is_object() && body.contains("error") && body["error"].is_string()
                           ? body["error"].get<std::string>()
                           : "HTTP " + std::to_string(status);
    const long code = status == 401 || status == 403 ? FIRDatabaseErrorPermissionDenied : FIRDatabaseErrorServer;
    return NSError::errorWithDomain(FIRDatabaseErrorDomain, code, text);
}
}  // namespace

RestDatabaseBackend::RestDatabaseBackend(std::string baseURL, std::size_t heldCopyBytes)
    : baseURL_(std::move(baseURL)), heldCopyBytes_(heldCopyBytes) {}

// Keys are encoded one at a time and joined afterwards, so the separating slashes stay literal.
// Path "a b/c" with token "t" ends in "/a%20b/c.json?auth=t"; an empty path gives "/.json", the
// root.
std::string RestDatabaseBackend::urlFor(const std::string& path, const std::string& idToken) const {
    std::string url = baseURL_ + "/";
    bool first = true;
    for (const auto& key : databaseKeysOf(path)) {
        if (!first) url += "/";
        url += stringByAddingPercentEncoding(key);
        first = false;
    }
    url += ".json";
    if (!idToken.empty()) url += "?auth=" + stringByAddingPercentEncoding(idToken);
    return url;
}

RestDatabaseBackend::ReadAnswer RestDatabaseBackend::readAnswerOf(const CurlOutcome& outcome) {
    // With exceptions turned off, a body that does not parse yields a discarded value instead of
    // throwing.
    auto body = outcome.reply ? nlohmann::json::parse(outcome.reply->body, nullptr, false) : nlohmann::json();
    // The status is judged before the body's form, so a failed request with a non-JSON body
    // reports its HTTP status, not a parsing problem.
    if (auto error = errorOf(outcome, body)) return {std::nullopt, error};
    if (body.is_discarded())
        return {std::nullopt,
                NSError::errorWithDomain(FIRDatabaseErrorDomain, FIRDatabaseErrorServer, "the reply is not JSON")};
    // JSON null means the path holds nothing, which is a successful read without a value.
    if (body.is_null()) return {std::nullopt, nullptr};
    return {std::move(body), nullptr};
}

std::shared_ptr<NSError> RestDatabaseBackend::writeAnswerOf(const CurlOutcome& outcome) {
    // The body matters only for its error text: a 2xx reply counts as success even when it is not
    // JSON.
    auto reply = outcome.reply ? nlohmann::json::parse(outcome.reply->body, nullptr, false) : nlohmann::json();
    return errorOf(outcome, reply);
}

void RestDatabaseBackend::read(const std::string& path, const std::string& idToken, ReadCallback done) {
    CurlRequest request;
    request.url = urlFor(path, idToken);
    request.timeoutSeconds = kRequestTimeout;
    channel_->send(std::move(request), [done](const CurlOutcome& outcome) {
        auto answer = readAnswerOf(outcome);
        done(std::move(answer.value), std::move(answer.error));
    });
}

void RestDatabaseBackend::update(const nlohmann::json& pathValues, const std::string& idToken, WriteCallback done) {
    nlohmann::json body = nlohmann::json::object();
    for (const auto& [path, value] : pathValues.items()) {
        std::string relative;
        // The keys are rejoined without percent encoding, since they travel inside the JSON body
        // and not in the address. Keys "a" and "b" become "a/b", with no leading slash.
        for (const auto& key : databaseKeysOf(path)) relative += (relative.empty() ? "" : "/") + key;
        body[relative] = value;
    }
    CurlRequest request;
    request.method = "PATCH";
    // Addressing the root lets one request carry every path of the update, however far apart they
    // lie.
    request.url = urlFor("", idToken);
    request.headers = {"Content-Type: application/json"};
    request.body = body.dump();
    request.timeoutSeconds = kRequestTimeout;
    channel_->send(std::move(request), [done](const CurlOutcome& outcome) {
        auto error = writeAnswerOf(outcome);
        // A caller may pass no callback for a write; its error is then dropped.
        if (done) done(error);
    });
}
