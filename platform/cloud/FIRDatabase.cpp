/*
 * Serves one-time reads, multi-path writes and child observers over a JSON tree, handing the work
 * to a backend. A read or write has its paths checked, then gets a token through withToken, and
 * only then reaches the backend, while a shared ticket counts it as pending. Observers take no
 * ticket: they live in observers_, and every whole value reported for one is compared with the
 * children it was last told of. A refused key is reported through the main run loop, so the caller
 * hears of it after its call has returned. finishPendingRequests runs that loop until the ticket
 * count reaches zero.
 */
#include "platform/cloud/FIRDatabase.h"

#include <chrono>
#include <thread>
#include <utility>

#include "platform/cloud/DatabasePaths.h"
#include "platform/cloud/FIRAuth.h"
#include "platform/cloud/LocalAuthBackend.h"
#include "platform/cloud/LocalDatabaseBackend.h"
#include "platform/cloud/RestDatabaseBackend.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/CloudConfiguration.h"

namespace {
std::unique_ptr<FIRDatabase>& slot() {
    static std::unique_ptr<FIRDatabase> db;
    return db;
}

std::unique_ptr<FIRDatabaseBackend> configuredBackend() {
    if (CloudConfiguration::usesHostedBackend())
        return std::make_unique<RestDatabaseBackend>(CloudConfiguration::databaseURL());
    // The embedded services are one service: a removal request takes the account with the records.
    return std::make_unique<LocalDatabaseBackend>(LocalDatabaseBackend::defaultFile(), [](const std::string& uid) {
        // The cast yields null when authentication runs over another kind of backend, and then
        // only the records go.
        if (auto* accounts = dynamic_cast<LocalAuthBackend*>(&FIRAuth::auth().backend())) accounts->removeAccount(uid);
    });
}

std::shared_ptr<NSError> invalidKey() {
    return NSError::errorWithDomain(FIRDatabaseErrorDomain, FIRDatabaseErrorInvalidKey,
                                    "Invalid key: keys must not be empty or contain . $ # [ ] / or control characters");
}

}  // namespace

// With nobody signed in, `then` runs inside this call with an empty token and no error, so the
// backend decides whether the path is open to the public.
void FIRDatabase::withToken(TokenUse then) {
    if (!FIRAuth::auth().currentUser()) return then("", nullptr);
    FIRAuth::auth().getIDToken(std::move(then));
}

// One request made and not yet answered. Answered once: when its answer has
// run, or when every copy of its callbacks is gone without one (a run loop
// closed), so a request is never counted for ever.
class FIRDatabase::Ticket {
public:
    // Counting starts with the ticket, before any check or token request, so a request still
    // waiting for its token is already pending.
    explicit Ticket(std::shared_ptr<Tracking> tracking) : tracking_(std::move(tracking)) { ++tracking_->pending; }
    ~Ticket() { answered(); }
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    void answered() {
        // The exchange lets only the first caller lower the count. The destructor calls this again
        // after a normal answer, and without the flag one request would be subtracted twice.
        if (!done_.exchange(true)) --tracking_->pending;
    }
    void failed(const std::shared_ptr<NSError>& error) {
        ++tracking_->failedWrites;
        tracking_->lastFailure = error->localizedDescription();
    }

private:
    std::shared_ptr<Tracking> tracking_;
    std::atomic<bool> done_{false};
};

FIRDatabase& FIRDatabase::database() {
    auto& d = slot();
    // Made on first use, so a backend given to useBackend before that keeps the configured one
    // from being built at all.
    if (!d) d = std::make_unique<FIRDatabase>(configuredBackend());
    return *d;
}

void FIRDatabase::resetDatabase() {
    // The instance is destroyed before its file is removed, so the next database() call starts
    // from a new backend. References taken from database() earlier are invalid from here on.
    slot().reset();
    std::error_code ec;
    // The error_code form doesn't throw, and a file that isn't there is no error.
    std::filesystem::remove(LocalDatabaseBackend::defaultFile(), ec);
}

void FIRDatabase::useBackend(std::unique_ptr<FIRDatabaseBackend> backend) {
    slot() = std::make_unique<FIRDatabase>(std::move(backend));
}

FIRDatabase::FIRDatabase(std::unique_ptr<FIRDatabaseBackend> backend) : backend_(std::move(backend)) {}

void FIRDatabase::observeSingleEvent(const std::string& path, std::function<void(const Snapshot&)> answer,
                                     std::function<void(const std::string&)> refused) {
    // Both callbacks share this one ticket. Whichever runs settles it, and if neither does, the
    // ticket settles itself when the last copy of them is destroyed.
    auto ticket = std::make_shared<Ticket>(tracking_);
    std::function<void(const Snapshot&)> done = [ticket, answer = std::move(answer)](const Snapshot& value) {
        if (answer) answer(value);
        // Settled only after the answer has run. If the answer starts a write, the count goes 1,
        // 2, 1 and never touches 0 in between, so finishPendingRequests does not stop early.
        ticket->answered();
    };
    std::function<void(const std::string&)> cancel = [ticket, refused = std::move(refused)](const std::string& text) {
        if (refused) refused(text);
        ticket->answered();
    };
    auto fail = [cancel](const std::string& text) {
        dispatch_async_main([cancel, text] { if (cancel) cancel(text); });
    };
    // An injected read failure comes before the path check and the token, so it hides an invalid
    // key and nothing reaches the backend.
    if (readError_) return fail(*readError_);
    if (!isValidDatabasePath(path)) return fail(invalidKey()->localizedDescription());
    withToken([this, path, done, cancel](const std::string& token, std::shared_ptr<NSError> error) {
        if (error) {
            if (cancel) cancel(error->localizedDescription());
            return;
        }
        backend_->read(path, token, [done, cancel](std::optional<nlohmann::json> value, std::shared_ptr<NSError> e) {
            if (e) {
                if (cancel) cancel(e->localizedDescription());
            } else if (done) {
                done(value);
            }
        });
    });
}

void FIRDatabase::updateChildValues(const nlohmann::json& pathValues, Completion completion) {
    auto ticket = std::make_shared<Ticket>(tracking_);
    Completion done = [ticket, completion = std::move(completion)](std::shared_ptr<NSError> error) {
        // Recorded before the completion runs, so a completion that reads failedWrites() or
        // lastWriteFailure() already sees this failure.
        if (error) ticket->failed(error);
        if (completion) completion(error);
        ticket->answered();
    };
    // One bad path refuses the whole write, since the pairs are meant to land in one step.
    // Anything but a JSON object is refused with the same error.
    bool valid = pathValues.is_object();
    if (valid)
        for (const auto& [path, value] : pathValues.items()) valid = valid && isValidDatabasePath(path);
    if (!valid) {
        auto error = invalidKey();
        if (done) dispatch_async_main([done, error] { done(error); });
        return;
    }
    withToken([this, pathValues, done](const std::string& token, std::shared_ptr<NSError> error) {
        if (error) {
            if (done) done(error);
            return;
        }
        backend_->update(pathValues, token, done);
    });
}

void FIRDatabase::updateChildValues(const std::string& path, const nlohmann::json& children, Completion done) {
    nlohmann::json pathValues = nlohmann::json::object();
    if (children.is_object())
        for (const auto& [key, value] : children.items()) {
            // A child key with "/" would address a deeper node: refuse it like any bad key.
            if (!isValidDatabaseKey(key)) {
                auto error = invalidKey();
                if (done) dispatch_async_main([done, error] { done(error); });
                return;
            }
            // With path "users/u1" and key "name" the pair is stored under "users/u1/name". Only
            // listed children become pairs, which is why their siblings are left alone.
            pathValues[path + "/" + key] = value;
        }
    updateChildValues(pathValues, std::move(done));
}

bool FIRDatabase::finishPendingRequests(double seconds) {
    using namespace std::chrono;
    // The steady clock measures real time, so neither a changed system clock nor the application's
    // own clock moves the deadline.
    const auto deadline = steady_clock::now() + duration<double>(seconds);
    for (;;) {
        // Answers are posted to run now, whichever clock the run loop follows.
        RunLoop::main().runUntilIdle();
        // Checked before the deadline, so even with `seconds` at 0 the loop runs once and answers
        // already waiting there can still make this true.
        if (pendingRequests() == 0) return true;
        if (steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(milliseconds(10));
    }
}

void FIRDatabase::waitUntilIdle() {
    // An answer run in one round may send a new request, which the next round then waits for. The
    // fixed count also ends the wait when answers keep causing requests, so chains longer than
    // eight rounds may be left unfinished.
    for (int round = 0; round < 8; ++round) {
        backend_->waitUntilIdle();
        FIRAuth::auth().backend().waitUntilIdle();
        RunLoop::main().runUntilIdle();
    }
}

struct FIRDatabase::Observer {
    FIRDataEventType type = FIRDataEventType::ChildAdded;
    ChildBlock block;
    CancelBlock cancel;
    std::optional<FIRDatabaseBackend::WatchHandle> watch;
    // Kept apart from observers_ because callbacks already posted may still hold the observer
    // after it has been erased from the map.
    bool removed = false;
    nlohmann::json children = nlohmann::json::object();  // as last told
};

FIRDatabaseHandle FIRDatabase::observeEventType(const std::string& path, FIRDataEventType type, ChildBlock block,
                                                CancelBlock cancel) {
    auto observer = std::make_shared<Observer>();
    observer->type = type;
    observer->block = std::move(block);
    observer->cancel = std::move(cancel);
    const FIRDatabaseHandle handle = nextObserver_++;
    // Registered before the path is checked, so the caller gets a usable handle even for a refused
    // path, and removing it before the loop turns suppresses the cancel call.
    observers_[handle] = observer;
    auto fail = [observer](std::string text) {
        dispatch_async_main([observer, text = std::move(text)] {
            if (!observer->removed && observer->cancel) observer->cancel(text);
        });
    };
    if (!isValidDatabasePath(path)) {
        fail(invalidKey()->localizedDescription());
        return handle;
    }
    // The backend's callback holds the observer weakly, so observers_ decides how long it lives
    // while a watch is open.
    std::weak_ptr<Observer> weak = observer;
    auto watchWith = [this, path, weak, fail](const std::string& token, std::shared_ptr<NSError> error) {
        auto observer = weak.lock();
        // The observer may be removed while the token is being fetched. `fail` holds it strongly,
        // so the lock can still succeed then, and the flag is what prevents a watch that nobody
        // could end.
        if (!observer || observer->removed) return;
        if (error) return fail(error->localizedDescription());
        observer->watch = backend_->watch(path, token, [weak](std::optional<nlohmann::json> value,
                                                              std::shared_ptr<NSError> ended) {
            // This strong reference keeps the observer alive while its block runs, even if the
            // block removes it from the map.
            auto told = weak.lock();
            if (!told || told->removed) return;
            if (ended) {
                if (told->cancel) told->cancel(ended->localizedDescription());
                return;
            }
            compareChildren(*told, value);
        });
    };
    withToken(watchWith);
    return handle;
}

void FIRDatabase::removeObserverWithHandle(FIRDatabaseHandle handle) {
    auto it = observers_.find(handle);
    if (it == observers_.end()) return;
    // Set before the erase, so that callbacks already queued and a comparison loop now running
    // both see it and stop.
    it->second->removed = true;
    if (it->second->watch) backend_->unwatch(*it->second->watch);
    observers_.erase(it);
}

void FIRDatabase::compareChildren(Observer& observer, const std::optional<nlohmann::json>& value) {
    // A plain value has no children, and a child that holds nothing is not there.
    nlohmann::json now = nlohmann::json::object();
    if (value && value->is_object())
        for (const auto& [key, child] : value->items())
            if (!child.is_null() && !(child.is_object() && child.empty())) now[key] = child;
    // The new state is stored before any block runs. A key in both states is not reported, even if
    // its value changed: from {a, b} to {b, c}, ChildAdded tells of c and ChildRemoved tells of a
    // with its old value.
    const nlohmann::json before = std::exchange(observer.children, now);
    const auto& from = observer.type == FIRDataEventType::ChildAdded ? before : now;
    const auto& to = observer.type == FIRDataEventType::ChildAdded ? now : before;
    // Children in `to` and not in `from`: added ones, or (the other way round) removed ones.
    for (const auto& [key, child] : to.items()) {
        if (from.contains(key)) continue;
        observer.block(FIRDataSnapshot{key, child});
        if (observer.removed) return;  // the block removed its own observer
    }
}
