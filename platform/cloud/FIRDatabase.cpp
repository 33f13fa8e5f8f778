#include "platform/cloud/FIRDatabase.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"

namespace {
std::unique_ptr<FIRDatabase>& slot() {
    static std::unique_ptr<FIRDatabase> db;
    return db;
}

// The keys along a "/"-separated path; empty parts ("a//b", a leading "/") are skipped.
std::vector<std::string> keysOf(const std::string& path) {
    std::vector<std::string> keys;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) keys.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return keys;
}
}  // namespace

FIRDatabase& FIRDatabase::database() {
    auto& d = slot();
    if (!d) d = std::make_unique<FIRDatabase>();
    return *d;
}

void FIRDatabase::resetDatabase() { slot().reset(); }

FIRDatabase::Snapshot FIRDatabase::valueAtPath(const std::string& path) const {
    const nlohmann::json* node = &root_;
    for (const auto& key : keysOf(path)) {
        if (!node->is_object()) return std::nullopt;
        auto it = node->find(key);
        if (it == node->end()) return std::nullopt;
        node = &*it;
    }
    if (node->is_null()) return std::nullopt;
    return *node;
}

void FIRDatabase::observeSingleEvent(const std::string& path, std::function<void(const Snapshot&)> done,
                                     std::function<void(const std::string&)> cancel) {
    if (readError_) {
        std::string error = *readError_;
        dispatch_async_main([cancel, error] { if (cancel) cancel(error); });
        return;
    }
    Snapshot value = valueAtPath(path);
    dispatch_async_main([done, value] { if (done) done(value); });
}

void FIRDatabase::updateChildValues(const nlohmann::json& pathValues) {
    if (!pathValues.is_object()) return;
    for (const auto& [path, value] : pathValues.items()) {
        nlohmann::json* node = &root_;
        // Like the service, a plain value in the way of a deeper path gives way to a node.
        for (const auto& key : keysOf(path)) {
            if (!node->is_object()) *node = nlohmann::json::object();
            node = &(*node)[key];
        }
        *node = value;
    }
}
