#include "platform/cloud/FIRDatabase.h"

#include <chrono>
#include <thread>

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
        if (auto* accounts = dynamic_cast<LocalAuthBackend*>(&FIRAuth::auth().backend())) accounts->removeAccount(uid);
    });
}

std::shared_ptr<NSError> invalidKey() {
    return NSError::errorWithDomain(FIRDatabaseErrorDomain, FIRDatabaseErrorInvalidKey,
                                    "Invalid key: keys must not be empty or contain . $ # [ ] / or control characters");
}

// The signed-in user's token, or none for a public read with nobody signed in.
void withToken(std::function<void(const std::string& token, std::shared_ptr<NSError> error)> then) {
    if (!FIRAuth::auth().currentUser()) return then("", nullptr);
    FIRAuth::auth().getIDToken(std::move(then));
}
}  // namespace

// One request made and not yet answered. Answered once: when its answer has
// run, or when every copy of its callbacks is gone without one (a run loop
// closed), so a request is never counted for ever.
class FIRDatabase::Ticket {
public:
    explicit Ticket(std::shared_ptr<Tracking> tracking) : tracking_(std::move(tracking)) { ++tracking_->pending; }
    ~Ticket() { answered(); }
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    void answered() {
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
    if (!d) d = std::make_unique<FIRDatabase>(configuredBackend());
    return *d;
}

void FIRDatabase::resetDatabase() {
    slot().reset();
    std::error_code ec;
    std::filesystem::remove(LocalDatabaseBackend::defaultFile(), ec);
}

void FIRDatabase::useBackend(std::unique_ptr<FIRDatabaseBackend> backend) {
    slot() = std::make_unique<FIRDatabase>(std::move(backend));
}

FIRDatabase::FIRDatabase(std::unique_ptr<FIRDatabaseBackend> backend) : backend_(std::move(backend)) {}

void FIRDatabase::observeSingleEvent(const std::string& path, std::function<void(const Snapshot&)> answer,
                                     std::function<void(const std::string&)> refused) {
    auto ticket = std::make_shared<Ticket>(tracking_);
    std::function<void(const Snapshot&)> done = [ticket, answer = std::move(answer)](const Snapshot& value) {
        if (answer) answer(value);
        ticket->answered();
    };
    std::function<void(const std::string&)> cancel = [ticket, refused = std::move(refused)](const std::string& text) {
        if (refused) refused(text);
        ticket->answered();
    };
    auto fail = [cancel](const std::string& text) {
        dispatch_async_main([cancel, text] { if (cancel) cancel(text); });
    };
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
        if (error) ticket->failed(error);
        if (completion) completion(error);
        ticket->answered();
    };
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
            pathValues[path + "/" + key] = value;
        }
    updateChildValues(pathValues, std::move(done));
}

bool FIRDatabase::finishPendingRequests(double seconds) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + duration<double>(seconds);
    for (;;) {
        // Answers are posted to run now, whichever clock the run loop follows.
        RunLoop::main().runUntilIdle();
        if (pendingRequests() == 0) return true;
        if (steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(milliseconds(10));
    }
}

void FIRDatabase::waitUntilIdle() {
    for (int round = 0; round < 8; ++round) {
        backend_->waitUntilIdle();
        FIRAuth::auth().backend().waitUntilIdle();
        RunLoop::main().runUntilIdle();
    }
}
