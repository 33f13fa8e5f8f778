#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/cloud/DatabaseEventStream.h"
#include "platform/cloud/RestDatabaseBackend.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"

// One watch's connection, on a thread of its own, tied to the main run loop
// so that closing the loop ends it.
class RestDatabaseBackend::Stream {
public:
    Stream(CurlRequest request, WatchCallback changed, std::size_t heldCopyBytes)
        : changed_(std::move(changed)), heldCopyBytes_(heldCopyBytes) {
        request.cancelled = [this] { return stopping_.load(); };
        thread_ = std::thread([this, request = std::move(request)]() mutable { follow(std::move(request)); });
        tie_ = RunLoop::main().tieWorker([this] { stop(); });
    }
    ~Stream() {
        tie_.reset();
        stop();
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Main run loop: no call reaches the watcher after this.
    void forget() { *alive_ = false; }

    HeldCopies held() const {
        std::lock_guard lock(held_->mutex);
        return {held_->bytes, held_->waiting};
    }

private:
    // The copies posted to the main run loop and not yet taken there.
    struct Held {
        mutable std::mutex mutex;
        std::condition_variable taken;
        std::size_t bytes = 0;
        bool waiting = false;
    };
    // One posted copy's share of them, given back when its block has run or was dropped.
    struct HeldCopy {
        HeldCopy(std::shared_ptr<Held> held, std::size_t bytes) : held(std::move(held)), bytes(bytes) {}
        HeldCopy(const HeldCopy&) = delete;
        HeldCopy& operator=(const HeldCopy&) = delete;
        std::shared_ptr<Held> held;
        std::size_t bytes;
        ~HeldCopy() {
            {
                std::lock_guard lock(held->mutex);
                held->bytes -= bytes;
            }
            held->taken.notify_all();
        }
    };

    void stop() {
        std::lock_guard lock(stopMutex_);
        stopping_ = true;
        { std::lock_guard heldLock(held_->mutex); }  // a worker about to wait sees stopping_
        held_->taken.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    // Worker: waits until a copy of `bytes` fits beside those not yet taken
    // (one always fits when none is held); false when the watch is ending.
    bool reserve(std::size_t bytes) {
        std::unique_lock lock(held_->mutex);
        held_->waiting = true;
        held_->taken.wait(lock, [&] {
            return stopping_ || held_->bytes == 0 || held_->bytes + bytes <= heldCopyBytes_;
        });
        held_->waiting = false;
        if (stopping_) return false;
        held_->bytes += bytes;
        return true;
    }

    void post(std::optional<nlohmann::json> value, std::shared_ptr<NSError> error, std::size_t bytes = 0) {
        auto copy = std::make_shared<HeldCopy>(held_, bytes);
        dispatch_async_main([alive = alive_, changed = changed_, value = std::move(value), error = std::move(error),
                             copy = std::move(copy)] {
            if (*alive) changed(value, error);
        });
    }

    void follow(CurlRequest request) {
        DatabaseEventStream events;
        std::optional<std::string> ended;
        request.onBodyData = [&](std::string_view piece) {
            if (stopping_) return false;
            const auto result = events.feed(piece);
            // Every state goes on, as observers tell children that came and went between them.
            if (result.changed) {
                if (!reserve(events.weight())) return false;
                post(events.value(), nullptr, events.weight());
            }
            if (result.ended) ended = result.ended;
            return !result.ended;
        };
        CurlOutcome outcome = performCurlRequest(request);
        if (stopping_) return;
        post(std::nullopt, endOf(outcome, events, ended));
    }

    // Why the watch is over: the service's word, the reply's error, or the lost connection.
    static std::shared_ptr<NSError> endOf(CurlOutcome outcome, const DatabaseEventStream& events,
                                          const std::optional<std::string>& ended) {
        if (ended) {
            const long code = *ended == "Permission denied" ? FIRDatabaseErrorPermissionDenied : FIRDatabaseErrorServer;
            return NSError::errorWithDomain(FIRDatabaseErrorDomain, code, *ended);
        }
        if (outcome.reply) {
            outcome.reply->body = events.firstBytes();
            if (auto error = writeAnswerOf(outcome)) return error;
        }
        return NSError::errorWithDomain(
            FIRDatabaseErrorDomain, FIRDatabaseErrorNetwork,
            outcome.error ? outcome.error->localizedDescription() : "The connection to the database was closed.");
    }

    WatchCallback changed_;
    std::size_t heldCopyBytes_;
    std::shared_ptr<Held> held_ = std::make_shared<Held>();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // read and written on the main run loop only
    std::atomic<bool> stopping_{false};
    std::mutex stopMutex_;
    std::thread thread_;
    std::unique_ptr<RunLoop::WorkerTie> tie_;
};

RestDatabaseBackend::~RestDatabaseBackend() {
    for (auto& [handle, stream] : streams_) stream->forget();
    streams_.clear();
}

FIRDatabaseBackend::WatchHandle RestDatabaseBackend::watch(const std::string& path, const std::string& idToken,
                                                           WatchCallback changed) {
    initialiseCurlOnce();  // on this thread, not the stream's
    CurlRequest request;
    request.url = urlFor(path, idToken);
    request.headers = {"Accept: text/event-stream"};
    // The service may send a stream on to the server that holds the data.
    request.followRedirects = true;
    request.timeoutSeconds = kStreamSilenceSeconds;
    const WatchHandle handle = nextWatch_++;
    streams_[handle] = std::make_shared<Stream>(std::move(request), std::move(changed), heldCopyBytes_);
    return handle;
}

void RestDatabaseBackend::unwatch(WatchHandle handle) {
    auto it = streams_.find(handle);
    if (it == streams_.end()) return;
    it->second->forget();
    streams_.erase(it);
}

RestDatabaseBackend::HeldCopies RestDatabaseBackend::heldCopies() const {
    HeldCopies all;
    for (const auto& [handle, stream] : streams_) {
        const auto held = stream->held();
        all.bytes += held.bytes;
        all.waiting = all.waiting || held.waiting;
    }
    return all;
}
