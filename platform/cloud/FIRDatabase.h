#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/cloud/FIRDatabaseBackend.h"

// The realtime database: a JSON tree addressed by "/"-separated paths. One
// shared instance over one backend: the embedded one by default, the hosted
// one when the cloud configuration says so. Like the service, it answers on a
// later turn of the main run loop, never inside the call. Requests carry the
// signed-in user's ID token; keys the database would refuse are refused here
// before anything is sent.
enum class FIRDataEventType { ChildAdded, ChildRemoved };

// One child of an observed node: its key and its value.
struct FIRDataSnapshot {
    std::string key;
    nlohmann::json value;
};

using FIRDatabaseHandle = std::uint64_t;

class FIRDatabase {
public:
    using Snapshot = std::optional<nlohmann::json>;  // nullopt: nothing at the path
    using Completion = std::function<void(std::shared_ptr<NSError> error)>;
    using ChildBlock = std::function<void(const FIRDataSnapshot& child)>;
    using CancelBlock = std::function<void(const std::string& error)>;

    static FIRDatabase& database();
    // An empty database: forgets the shared instance and the embedded database's stored tree.
    static void resetDatabase();
    // The shared instance becomes one over `backend` (tests of the hosted service).
    static void useBackend(std::unique_ptr<FIRDatabaseBackend> backend);

    explicit FIRDatabase(std::unique_ptr<FIRDatabaseBackend> backend);

    // Reads the value at a path once. `cancel` runs instead when the read is
    // refused or fails, with the error's text.
    void observeSingleEvent(const std::string& path, std::function<void(const Snapshot&)> done,
                            std::function<void(const std::string& error)> cancel = {});
    // Watches the children of the node at `path`. ChildAdded: `block` gets
    // every child there now (by key), then each child that appears;
    // ChildRemoved: each child that goes, with the value it had. Blocks run on
    // the main run loop until the observer is removed; `cancel` gets the
    // error that ends the watch (refused, or its connection lost).
    FIRDatabaseHandle observeEventType(const std::string& path, FIRDataEventType type, ChildBlock block,
                                       CancelBlock cancel = {});
    // No block of that observer runs after this.
    void removeObserverWithHandle(FIRDatabaseHandle handle);

    // Writes every "path": value pair of the object in one step; `done` gets the outcome.
    void updateChildValues(const nlohmann::json& pathValues, Completion done = {});
    // Updates the children of the node at `path`: each listed child is replaced, the others stay.
    void updateChildValues(const std::string& path, const nlohmann::json& children, Completion done = {});

    // Requests made and not answered yet: a read counts until its answer has
    // run (what it answers may write), a write until it has landed or failed.
    int pendingRequests() const { return tracking_->pending.load(); }
    // Writes that failed since the database was made, and the last one's reason.
    int failedWrites() const { return tracking_->failedWrites; }
    const std::string& lastWriteFailure() const { return tracking_->lastFailure; }
    // Runs the main run loop until every request made has been answered, for
    // at most `seconds` of real time: what a command asked of the cloud lands
    // (or fails) before it ends. False when requests were still unanswered.
    bool finishPendingRequests(double seconds);

    // Whether a removal request is carried out as it lands (the embedded
    // database), rather than by the service's operators within days.
    bool removesAccountsOnRequest() const { return backend_->removesAccountsOnRequest(); }

    // Test hooks: the tree as it stands, a read failure to inject, and waiting
    // until what was sent has been answered on the main loop.
    Snapshot valueAtPath(const std::string& path) const { return backend_->valueAtPath(path); }
    void failReadsWith(std::optional<std::string> error) { readError_ = std::move(error); }
    void waitUntilIdle();

private:
    using TokenUse = std::function<void(const std::string& token, std::shared_ptr<NSError> error)>;
    // The signed-in user's token, or none for a public request with nobody signed in.
    static void withToken(TokenUse then);

    struct Observer;
    // Tells `observer` of the children that came or went since its last value.
    static void compareChildren(Observer& observer, const std::optional<nlohmann::json>& value);

    struct Tracking {
        std::atomic<int> pending{0};
        int failedWrites = 0;  // main thread only, as the answers
        std::string lastFailure;
    };
    class Ticket;
    std::shared_ptr<Tracking> tracking_ = std::make_shared<Tracking>();
    std::unique_ptr<FIRDatabaseBackend> backend_;
    std::optional<std::string> readError_;
    std::map<FIRDatabaseHandle, std::shared_ptr<Observer>> observers_;
    FIRDatabaseHandle nextObserver_ = 1;
};
