#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"

// One blocking GET over libcurl: the reply (status, final address and body) or
// an error in NSURLErrorDomain. Safe to run on any thread.
struct CurlReply {
    long statusCode = 0;
    std::string effectiveURL;
    std::string body;
};

struct CurlOutcome {
    std::optional<CurlReply> reply;
    std::shared_ptr<NSError> error;  // set exactly when reply is empty
};

CurlOutcome performCurlGet(const std::string& url, double timeoutSeconds, std::size_t maximumReplyBytes);
