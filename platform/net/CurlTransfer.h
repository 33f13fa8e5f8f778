#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/NSError.h"

// One blocking GET over libcurl: the reply (status, final address and body) or
// an error in NSURLErrorDomain. Safe to run on any thread.
struct CurlReply {
    long statusCode = 0;
    std::string effectiveURL;
    std::string body;
    // The reply's header fields, names in lower case ("cache-control"); of a
    // field sent twice, the last.
    std::map<std::string, std::string> headers;
};

struct CurlOutcome {
    std::optional<CurlReply> reply;
    std::shared_ptr<NSError> error;  // set exactly when reply is empty
};

// Redirects are followed. `cancelled`, when given, is asked as CurlRequest's is.
CurlOutcome performCurlGet(const std::string& url, double timeoutSeconds, std::size_t maximumReplyBytes,
                           std::function<bool()> cancelled = {});

// Sets libcurl (and the TLS library under it) up once. Callers that hand
// transfers to worker threads call it first on their own thread, so that the
// one-time state belongs to a thread that lives until the process ends, not
// to a worker that may still be winding down then.
void initialiseCurlOnce();

// Any method with headers ("Name: value") and a body; redirects are not
// followed unless asked for (a web API's answer is the one that counts).
struct CurlRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::string> headers;
    std::string body;
    double timeoutSeconds = 30;
    std::size_t maximumReplyBytes = 8 * 1024 * 1024;
    // Asked now and then while the transfer runs (at least once a second);
    // true ends it at once with NSURLErrorCancelled.
    std::function<bool()> cancelled;
    bool followRedirects = false;
    // A reply that never ends (a stream of events): when set, the body is
    // handed to it piece by piece as it arrives and not kept, and false from
    // it ends the transfer as cancelled. There is then no limit on the whole
    // transfer's time or size: timeoutSeconds bounds the connecting and any
    // silence of the server.
    std::function<bool(std::string_view piece)> onBodyData;
};
CurlOutcome performCurlRequest(const CurlRequest& request);
