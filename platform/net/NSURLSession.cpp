/*
 * Runs each resumed task as a blocking GET on its own thread and calls the completion there. A
 * task hands its URL, completion and state to start(), which counts it in running_ and keeps its
 * thread in workers_. Threads are joined by a later start() or by waitUntilIdle(), which the
 * destructor and the run loop's tie also use. mutex_ guards the count, the list and the done
 * flags.
 */
#include "platform/net/NSURLSession.h"

#include <utility>

#include "platform/net/CurlTransfer.h"

std::shared_ptr<NSURLSession> NSURLSession::sharedSession() {
    static const auto shared = std::make_shared<NSURLSession>(NSURLSessionConfiguration::defaultSessionConfiguration());
    return shared;
}

std::shared_ptr<NSURLSession> NSURLSession::sessionWithConfiguration(NSURLSessionConfiguration configuration) {
    return std::make_shared<NSURLSession>(configuration);
}

// A task's reply answers nobody once its session or the run loop is gone (at
// exit, say): what is still out is cancelled rather than waited for up to its timeout.
NSURLSession::NSURLSession(NSURLSessionConfiguration configuration)
    : configuration_(configuration), tie_(RunLoop::main().tieWorker([this] { waitUntilIdle(); })) {}

NSURLSession::~NSURLSession() {
    tie_.reset();
    // Set before the wait: running transfers poll this flag, so they end early instead of using up
    // their timeout.
    invalidated_ = true;
    waitUntilIdle();
}

std::shared_ptr<NSURLSessionDataTask> NSURLSession::dataTaskWithURL(std::shared_ptr<NSURL> url,
                                                                    NSURLSessionDataCompletion completion) {
    return std::make_shared<NSURLSessionDataTask>(shared_from_this(), std::move(url), std::move(completion));
}

void NSURLSession::start(std::shared_ptr<NSURL> url, NSURLSessionDataCompletion completion,
                         std::shared_ptr<std::atomic<int>> state) {
    initialiseCurlOnce();
    // Called before the lock is taken, because it locks the same non-recursive mutex.
    joinFinishedWorkers();
    // Held until the thread is in workers_. The worker needs this lock to report itself done, so a
    // waiter can never see running_ at zero while a thread is still missing from the list.
    std::lock_guard lock(mutex_);
    auto done = std::make_shared<bool>(false);
    ++running_;
    // The worker holds no reference to the session or the task: the session
    // outlives it (its destructor waits), and the last owner of a session must
    // never be a worker that would then have to join itself.
    std::thread thread([this, url = std::move(url), completion = std::move(completion), state, done] {
        std::optional<std::string> data;
        std::shared_ptr<NSHTTPURLResponse> response;
        std::shared_ptr<NSError> error;
        if (!url) {
            error = NSError::errorWithDomain(NSURLErrorDomain, NSURLErrorBadURL, "The address is not valid.");
        } else {
            CurlOutcome outcome =
                performCurlGet(url->absoluteString(), configuration_.timeoutIntervalForRequest,
                               configuration_.maximumReplyBytes,
                               [this] { return invalidated_.load() || RunLoop::main().isClosed(); });
            if (outcome.reply) {
                response = std::make_shared<NSHTTPURLResponse>();
                response->URL = outcome.reply->effectiveURL;
                response->statusCode = outcome.reply->statusCode;
                data = std::move(outcome.reply->body);
            } else {
                error = outcome.error;
            }
        }
        if (completion) completion(std::move(data), std::move(response), std::move(error));
        // The state is shared with the worker, so it can be stored even if the task object is
        // gone. It comes before the count drops: after waitUntilIdle() a finished task already
        // reads as completed.
        state->store(NSURLSessionDataTask::NSURLSessionTaskStateCompleted);
        std::lock_guard lock(mutex_);
        *done = true;
        if (--running_ == 0) idle_.notify_all();
    });
    workers_.push_back(Worker{std::move(thread), std::move(done)});
}

void NSURLSession::joinFinishedWorkers() {
    std::list<Worker> finished;
    {
        std::lock_guard lock(mutex_);
        for (auto it = workers_.begin(); it != workers_.end();) {
            // Taken before the splice, after which the iterator belongs to the other list.
            auto next = std::next(it);
            if (*it->done) finished.splice(finished.end(), workers_, it);
            it = next;
        }
    }
    for (auto& worker : finished) worker.thread.join();
}

void NSURLSession::waitUntilIdle() {
    std::list<Worker> all;
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return running_ == 0; });
        // Taken under the same lock as the idle check, so each thread taken here has already
        // reported itself done.
        all.swap(workers_);
    }
    for (auto& worker : all) worker.thread.join();
}

NSURLSessionDataTask::NSURLSessionDataTask(std::shared_ptr<NSURLSession> session, std::shared_ptr<NSURL> url,
                                           NSURLSessionDataCompletion completion)
    : session_(std::move(session)),
      url_(std::move(url)),
      completion_(std::move(completion)),
      state_(std::make_shared<std::atomic<int>>(NSURLSessionTaskStateSuspended)) {}

void NSURLSessionDataTask::resume() {
    int expected = NSURLSessionTaskStateSuspended;
    // Only one caller can win this exchange, even from several threads, so completion_ is moved
    // out once.
    if (!state_->compare_exchange_strong(expected, NSURLSessionTaskStateRunning)) return;
    session_->start(url_, std::move(completion_), state_);
}

NSURLSessionDataTask::State NSURLSessionDataTask::state() const { return State(state_->load()); }
