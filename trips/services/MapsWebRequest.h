#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Dispatch.h"
#include "platform/net/NSURLSession.h"

// A GET to the maps web services on the shared session. The reply body is read
// by `parse` on the session's worker thread; its result, or `parse(nullopt)`
// when no usable reply came (no URL, a transport error, an HTTP status outside
// 2xx), reaches `deliver` on the main run loop. `deliver` runs exactly once.
// `parse` must not touch the store or any screen.
template <class Result>
void getMapsWebReply(const std::string& url, std::function<Result(const std::optional<std::string>& body)> parse,
                     std::function<void(Result)> deliver) {
    auto task = NSURLSession::sharedSession()->dataTaskWithURL(
        NSURL::URLWithString(url),
        [parse = std::move(parse), deliver = std::move(deliver)](std::optional<std::string> data,
                                                                  std::shared_ptr<NSHTTPURLResponse> response,
                                                                  std::shared_ptr<NSError> error) {
            bool usable = !error && data && response && response->statusCode >= 200 && response->statusCode < 300;
            Result result = parse(usable ? data : std::nullopt);
            dispatch_async_main([deliver, result = std::move(result)] { deliver(result); });
        });
    task->resume();
}
