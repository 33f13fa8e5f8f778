#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/foundation/NSError.h"

inline constexpr const char* FIRDatabaseErrorDomain = "FIRDatabaseErrorDomain";
enum FIRDatabaseErrorCode : long {
    FIRDatabaseErrorPermissionDenied = 1,
    FIRDatabaseErrorInvalidKey = 2,
    FIRDatabaseErrorNetwork = 3,
    FIRDatabaseErrorServer = 4,
};

// One implementation of the realtime database: the embedded one, or the hosted
// one over its REST API. Paths are "/"-separated keys without a leading "/".
// Every callback runs exactly once, on a later turn of the main run loop.
class FIRDatabaseBackend {
public:
    using ReadCallback = std::function<void(std::optional<nlohmann::json> value, std::shared_ptr<NSError> error)>;
    using WriteCallback = std::function<void(std::shared_ptr<NSError> error)>;
    using WatchCallback = std::function<void(std::optional<nlohmann::json> value, std::shared_ptr<NSError> error)>;
    using WatchHandle = std::uint64_t;

    virtual ~FIRDatabaseBackend() = default;
    // The value at `path`; none when nothing is there.
    virtual void read(const std::string& path, const std::string& idToken, ReadCallback done) = 0;
    // Each "path": value pair replaces the node at its path, all in one step.
    virtual void update(const nlohmann::json& pathValues, const std::string& idToken, WriteCallback done) = 0;
    // Follows the value at `path`: `changed` gets it as it stands, then again
    // after each change there, each time on a later turn of the main run loop,
    // until unwatch. An error (the watch refused or its connection lost) is
    // the last call.
    virtual WatchHandle watch(const std::string& path, const std::string& idToken, WatchCallback changed) = 0;
    // No call of that watch runs after this; an unknown handle is ignored.
    virtual void unwatch(WatchHandle handle) = 0;
    // The tree as it stands here (the embedded database; a hosted one answers none).
    virtual std::optional<nlohmann::json> valueAtPath(const std::string& path) const = 0;
    virtual void waitUntilIdle() {}
    // Whether a removal request ("user_records_deleted/<uid>") is carried out
    // as it lands; the hosted service's operators carry it out within days.
    virtual bool removesAccountsOnRequest() const { return false; }
};
