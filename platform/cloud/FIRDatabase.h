#pragma once
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// The hosted realtime database: a JSON tree addressed by "/"-separated paths.
// This local stand-in keeps the tree in memory; like the service, it answers
// on a later turn of the main run loop, never inside the call.
class FIRDatabase {
public:
    using Snapshot = std::optional<nlohmann::json>;  // nullopt: nothing at the path

    static FIRDatabase& database();
    static void resetDatabase();

    // Reads the value at a path once. `cancel` runs instead when the read is
    // refused (see failReadsWith).
    void observeSingleEvent(const std::string& path, std::function<void(const Snapshot&)> done,
                            std::function<void(const std::string& error)> cancel = {});
    // Writes every "path": value pair of the object in one step.
    void updateChildValues(const nlohmann::json& pathValues);

    // Test hooks: the tree as it stands, and a read failure to inject.
    Snapshot valueAtPath(const std::string& path) const;
    void failReadsWith(std::optional<std::string> error) { readError_ = std::move(error); }

private:
    nlohmann::json root_ = nlohmann::json::object();
    std::optional<std::string> readError_;
};
