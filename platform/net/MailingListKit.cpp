#include "platform/net/MailingListKit.h"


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

MailingListKit::MailingListKit(std::string baseURL, std::string apiKey) : apiKey_(std::move(apiKey)) {
    while (!baseURL.empty() && baseURL.back() == '/') baseURL.pop_back();
    if (auto at = baseURL.find("{dc}"); at != std::string::npos) {
        auto dash = apiKey_.rfind('-');
        baseURL.replace(at, 4, dash == std::string::npos ? "" : apiKey_.substr(dash + 1));
    }
    baseURL_ = std::move(baseURL);
}

void MailingListKit::callApiMethod(const std::string& method, const nlohmann::json& params, Handler handler) {
    if (baseURL_.empty() || apiKey_.empty()) {
        auto error = NSError::errorWithDomain(NSURLErrorDomain, NSURLErrorBadURL, "The mailing list is not configured.");
        dispatch_async_main([handler, error] { handler(nullptr, std::nullopt, error); });
        return;
    }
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
