#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/net/HttpChannel.h"
#include "platform/net/NSURLSession.h"

// The mailing-list web service's client: one call is a POST of the method's
// parameters as JSON to "<base address>/<method>", with the API key added as
// "apikey". The key and the address come from the cloud configuration only
// (CloudConfiguration: the mailing-list key and address; a
// "{dc}" in the address is the data centre named by the key's suffix). The key
// is never logged. Without a key or an address (or with a "{dc}" the key names
// no data centre for) a call fails at once.
class MailingListKit {
public:
    using Handler = std::function<void(std::shared_ptr<NSHTTPURLResponse> response, std::optional<std::string> data,
                                       std::shared_ptr<NSError> error)>;

    static MailingListKit& sharedKit();
    // A new shared client reading the configuration again (tests).
    static void resetSharedKit();

    MailingListKit(std::string baseURL, std::string apiKey);

    // The data centre a key "<key>-<data centre>" names: the letters and
    // digits after its last "-"; nothing when there are none, or other signs.
    static std::optional<std::string> dataCentreOf(const std::string& apiKey);
    // The address the calls go to: `baseURL` without trailing slashes, each
    // "{dc}" replaced by the key's data centre; empty when the address has a
    // "{dc}" and the key names no data centre.
    static std::string addressFor(std::string baseURL, const std::string& apiKey);

    const std::string& apiKey() const { return apiKey_; }
    // Calls `method` with `params`; the handler runs once on the main run loop.
    void callApiMethod(const std::string& method, const nlohmann::json& params, Handler handler);
    void waitUntilIdle() { channel_->waitUntilIdle(); }

private:
    std::string baseURL_;
    std::string apiKey_;
    std::shared_ptr<HttpChannel> channel_ = std::make_shared<HttpChannel>();
};
