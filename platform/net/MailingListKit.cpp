/*
 * Turns a method name and JSON parameters into a POST on one HttpChannel, so calls go out in the
 * order they were made. The constructor settles the address once, data centre included; a call
 * with an empty address or key never reaches the channel. Success or failure, the handler is run
 * later from the main run loop, not inside callApiMethod.
 */
#include "platform/net/MailingListKit.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/Dispatch.h"
#include "platform/net/CloudConfiguration.h"

namespace {
std::unique_ptr<MailingListKit>& slot() {
    static std::unique_ptr<MailingListKit> kit;
    return kit;
}

}  // namespace

MailingListKit& MailingListKit::sharedKit() {
    auto& kit = slot();
    if (!kit)
        kit = std::make_unique<MailingListKit>(CloudConfiguration::mailingListURL(), CloudConfiguration::mailingListKey());
    return *kit;
}

void MailingListKit::resetSharedKit() { slot().reset(); }

// baseURL_ is declared before apiKey_ and so is initialised first: addressFor still reads the full
// key before it is moved away.
MailingListKit::MailingListKit(std::string baseURL, std::string apiKey)
    : baseURL_(addressFor(std::move(baseURL), apiKey)), apiKey_(std::move(apiKey)) {}

std::optional<std::string> MailingListKit::dataCentreOf(const std::string& apiKey) {
    const auto dash = apiKey.rfind('-');
    if (dash == std::string::npos) return std::nullopt;
    // "abc-us6" gives "us6"; "abc-" gives an empty string, which is rejected below.
    std::string centre = apiKey.substr(dash + 1);
    // It becomes part of a host name: nothing that could end the host or add to the path.
    const bool label = !centre.empty() && std::all_of(centre.begin(), centre.end(), [](unsigned char c) {
        return std::isalnum(c) != 0;
    });
    return label ? std::optional(centre) : std::nullopt;
}

std::string MailingListKit::addressFor(std::string baseURL, const std::string& apiKey) {
    static const std::string kDataCentre = "{dc}";
    while (!baseURL.empty() && baseURL.back() == '/') baseURL.pop_back();
    if (baseURL.find(kDataCentre) == std::string::npos) return baseURL;
    const auto centre = dataCentreOf(apiKey);
    if (!centre) return {};
    // The search resumes behind the inserted text: with "us6", "x{dc}y" is matched at 1, becomes
    // "xus6y", and the next search starts at 4.
    for (auto at = baseURL.find(kDataCentre); at != std::string::npos; at = baseURL.find(kDataCentre, at + centre->size()))
        baseURL.replace(at, kDataCentre.size(), *centre);
    return baseURL;
}

void MailingListKit::callApiMethod(const std::string& method, const nlohmann::json& params, Handler handler) {
    if (baseURL_.empty() || apiKey_.empty()) {
        auto error = NSError::errorWithDomain(NSURLErrorDomain, NSURLErrorBadURL, "The mailing list is not configured.");
        dispatch_async_main([handler, error] { handler(nullptr, std::nullopt, error); });
        return;
    }
    // Parameters that are not an object are replaced by an empty one. The key is set last, so it
    // overwrites a parameter named "apikey".
    nlohmann::json body = params.is_object() ? params : nlohmann::json::object();
    body["apikey"] = apiKey_;
    CurlRequest request;
    request.method = "POST";
    request.url = baseURL_ + "/" + method;
    request.headers = {"Content-Type: application/json"};
    request.body = body.dump();
    request.timeoutSeconds = 30;
    channel_->send(std::move(request), [handler](const CurlOutcome& outcome) {
        if (!outcome.reply) return handler(nullptr, std::nullopt, outcome.error);
        auto response = std::make_shared<NSHTTPURLResponse>();
        response->URL = outcome.reply->effectiveURL;
        response->statusCode = outcome.reply->statusCode;
        handler(response, outcome.reply->body, nullptr);
    });
}
