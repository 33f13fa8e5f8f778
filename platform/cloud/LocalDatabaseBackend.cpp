#include "platform/cloud/LocalDatabaseBackend.h"

#include "platform/cloud/DatabasePaths.h"
#include "platform/cloud/JsonFile.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Dispatch.h"

LocalDatabaseBackend::LocalDatabaseBackend(std::filesystem::path file) : file_(std::move(file)) {
    if (auto stored = JsonFile::read(file_, 64u << 20, "starting with an empty local database"))
        root_ = std::move(*stored);
}

std::filesystem::path LocalDatabaseBackend::defaultFile() {
    // Named without creating its folder: a reset of an empty cloud leaves the container as it was.
    return Container::root() / "Library" / "Application Support" / "LocalDatabase.json";
}

void LocalDatabaseBackend::save() const { JsonFile::write(file_, root_, false); }

std::optional<nlohmann::json> LocalDatabaseBackend::valueAtPath(const std::string& path) const {
    const nlohmann::json* node = &root_;
    for (const auto& key : databaseKeysOf(path)) {
        if (!node->is_object()) return std::nullopt;
        auto it = node->find(key);
        if (it == node->end()) return std::nullopt;
        node = &*it;
    }
    if (node->is_null()) return std::nullopt;
    return *node;
}

void LocalDatabaseBackend::read(const std::string& path, const std::string&, ReadCallback done) {
    auto value = valueAtPath(path);
    dispatch_async_main([done, value] { done(value, nullptr); });
}

void LocalDatabaseBackend::update(const nlohmann::json& pathValues, const std::string&, WriteCallback done) {
    for (const auto& [path, value] : pathValues.items()) {
        nlohmann::json* node = &root_;
        // Like the service, a plain value in the way of a deeper path gives way to a node.
        for (const auto& key : databaseKeysOf(path)) {
            if (!node->is_object()) *node = nlohmann::json::object();
            node = &(*node)[key];
        }
        *node = value;
    }
    save();
    if (done) dispatch_async_main([done] { done(nullptr); });
}
