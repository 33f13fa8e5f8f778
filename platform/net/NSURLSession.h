#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/foundation/NSError.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/NSURL.h"

// The domain and codes of the errors the HTTP client reports.
inline constexpr const char* NSURLErrorDomain = "NSURLErrorDomain";
enum : long {
    NSURLErrorUnknown = -1,
    NSURLErrorCancelled = -999,
    NSURLErrorBadURL = -1000,
    NSURLErrorTimedOut = -1001,
    NSURLErrorUnsupportedURL = -1002,
    NSURLErrorCannotFindHost = -1003,
    NSURLErrorCannotConnectToHost = -1004,
    NSURLErrorNetworkConnectionLost = -1005,
    NSURLErrorHTTPTooManyRedirects = -1007,
    NSURLErrorDataLengthExceedsMaximum = -1103,
    NSURLErrorSecureConnectionFailed = -1200,
};

struct NSURLSessionConfiguration {
    // Seconds a request may take from connecting to the last byte of the reply.
    double timeoutIntervalForRequest = 60;
    // A longer reply is cut off and reported as NSURLErrorDataLengthExceedsMaximum,
    // so a misbehaving server cannot fill the memory.
    std::size_t maximumReplyBytes = 8 * 1024 * 1024;

    static NSURLSessionConfiguration defaultSessionConfiguration() { return {}; }
};

struct NSHTTPURLResponse {
    std::string URL;  // where the reply came from, after redirects
    long statusCode = 0;
};

// data and response on any reply (an HTTP error status included), with no
// error; no data and no response with an error when no reply arrived.
using NSURLSessionDataCompletion = std::function<void(
    std::optional<std::string> data, std::shared_ptr<NSHTTPURLResponse> response, std::shared_ptr<NSError> error)>;

class NSURLSessionDataTask;

// An HTTP client over libcurl. Each started task runs on a worker thread of
// its session and calls its completion exactly once, on that worker thread,
// never on the main run loop: a completion parses the reply there and hands
// the result to the main run loop with dispatch_async_main. The session's
// workers are tied to the main run loop: while it is closed, tasks are
// cancelled as the destructor cancels them, and closing it waits for their completions.
class NSURLSession : public std::enable_shared_from_this<NSURLSession> {
public:
    static std::shared_ptr<NSURLSession> sharedSession();
    static std::shared_ptr<NSURLSession> sessionWithConfiguration(NSURLSessionConfiguration configuration);

    explicit NSURLSession(NSURLSessionConfiguration configuration);
    // Cancels the tasks still running (each completes with
    // NSURLErrorCancelled) and waits for their completions.
    ~NSURLSession();
    NSURLSession(const NSURLSession&) = delete;
    NSURLSession& operator=(const NSURLSession&) = delete;

    // A GET request without headers or body; suspended until resume().
    // A null URL completes with NSURLErrorBadURL once resumed.
    std::shared_ptr<NSURLSessionDataTask> dataTaskWithURL(std::shared_ptr<NSURL> url,
                                                          NSURLSessionDataCompletion completion);

    const NSURLSessionConfiguration& configuration() const { return configuration_; }

    // Blocks until every started task has returned from its completion, so
    // whatever those completions posted is on the main run loop. For the
    // driver at shutdown and for tests; never call it from a completion.
    void waitUntilIdle();

private:
    friend class NSURLSessionDataTask;
    struct Worker {
        std::thread thread;
        std::shared_ptr<bool> done;  // guarded by mutex_
    };
    void start(std::shared_ptr<NSURL> url, NSURLSessionDataCompletion completion,
               std::shared_ptr<std::atomic<int>> state);
    void joinFinishedWorkers();

    NSURLSessionConfiguration configuration_;
    std::mutex mutex_;
    std::condition_variable idle_;
    std::list<Worker> workers_;
    int running_ = 0;
    std::atomic<bool> invalidated_{false};  // set by the destructor
    std::unique_ptr<RunLoop::WorkerTie> tie_;
};

class NSURLSessionDataTask {
public:
    enum State { NSURLSessionTaskStateRunning, NSURLSessionTaskStateSuspended, NSURLSessionTaskStateCompleted };

    NSURLSessionDataTask(std::shared_ptr<NSURLSession> session, std::shared_ptr<NSURL> url,
                         NSURLSessionDataCompletion completion);

    // Starts the request; later calls do nothing.
    void resume();
    // Suspended before resume, running while the request is out, completed once
    // its completion has returned.
    State state() const;
    const std::shared_ptr<NSURL>& originalURL() const { return url_; }

private:
    std::shared_ptr<NSURLSession> session_;
    std::shared_ptr<NSURL> url_;
    NSURLSessionDataCompletion completion_;  // handed to the worker by resume()
    std::shared_ptr<std::atomic<int>> state_;
};
