/*
 * Keeps the whole database as one JSON tree in memory, which the constructor loads and each
 * accepted update changes and writes back. Slash-separated paths are split into keys and walked
 * down from the root, for reads and writes alike. The tree changes at once, while every answer to
 * a caller or watcher is queued on the main run loop with the value taken at the time of the call.
 * Removal requests found in an update are carried out after its values are stored and before the
 * file is written.
 */
#include "platform/cloud/LocalDatabaseBackend.h"

#include "platform/cloud/DatabasePaths.h"
#include "platform/cloud/JsonFile.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Dispatch.h"

namespace {
constexpr const char* kRemovalRequests = "user_records_deleted";

// The user a path under a "user_*" branch belongs to; empty for any other path.
std::string userOfPath(const std::vector<std::string>& keys) {
    // rfind with position 0 matches only at the start, so this is a prefix test: keys "user_x",
    // "abc", "n" give "abc", while "user_x" alone gives an empty string.
    return keys.size() >= 2 && keys[0].rfind("user_", 0) == 0 ? keys[1] : "";
}
}  // namespace

LocalDatabaseBackend::LocalDatabaseBackend(std::filesystem::path file, AccountRemover remover)
    : file_(std::move(file)), remover_(std::move(remover)) {
    // When nothing could be read, root_ stays the empty object it was initialised with.
    if (auto stored = JsonFile::read(file_, 64u << 20, "starting with an empty local database"))
        root_ = std::move(*stored);
}

LocalDatabaseBackend::~LocalDatabaseBackend() {
    // Blocks already queued by tell() share ownership of their watch and outlive the map, so the
    // flag is what keeps them silent.
    for (auto& [handle, watch] : watches_) watch->alive = false;
}

std::filesystem::path LocalDatabaseBackend::defaultFile() {
    // Named without creating its folder: a reset of an empty cloud leaves the container as it was.
    return Container::root() / "Library" / "Application Support" / "LocalDatabase.json";
}

void LocalDatabaseBackend::save() const { JsonFile::write(file_, root_, false); }

// With {"a": {"b": 1}} stored, "a/b" gives 1 and "a/b/c" gives nothing, because 1 is not an
// object. A stored null also counts as nothing.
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
    // The value is captured now, so an update made before the block runs does not change what this
    // read answers.
    dispatch_async_main([done, value] { done(value, nullptr); });
}

// All paths are checked before the first is written, so a refused update leaves the tree, the file
// and the watches untouched.
void LocalDatabaseBackend::update(const nlohmann::json& pathValues, const std::string&, WriteCallback done) {
    // A removed user's token opens nothing any more: the whole update is refused, as the service refuses it.
    for (const auto& [path, value] : pathValues.items())
        if (removed_.count(userOfPath(databaseKeysOf(path)))) {
            if (done)
                dispatch_async_main([done] {
                    done(NSError::errorWithDomain(FIRDatabaseErrorDomain, FIRDatabaseErrorPermissionDenied,
                                                  "Permission denied"));
                });
            return;
        }
    // Collected first and carried out after the loop, so values this same update writes for the
    // user are erased too, whatever the order of its paths. The set makes two requests for one
    // user a single removal.
    std::set<std::string> removals;
    for (const auto& [path, value] : pathValues.items()) {
        const auto keys = databaseKeysOf(path);
        // A null here clears a request rather than making one. Without a remover the request is
        // stored like other data.
        if (remover_ && keys.size() >= 2 && keys[0] == kRemovalRequests && !value.is_null()) removals.insert(keys[1]);
        nlohmann::json* node = &root_;
        // Like the service, a plain value in the way of a deeper path gives way to a node.
        for (const auto& key : keys) {
            if (!node->is_object()) *node = nlohmann::json::object();
            // A missing key is created as null and filled after the walk.
            node = &(*node)[key];
        }
        *node = value;
    }
    for (const auto& uid : removals) carryOutRemoval(uid);
    save();
    // Queued ahead of the watches' blocks, so the writer hears of its success first.
    if (done) dispatch_async_main([done] { done(nullptr); });
    for (const auto& [handle, watch] : watches_) tell(watch);
}

FIRDatabaseBackend::WatchHandle LocalDatabaseBackend::watch(const std::string& path, const std::string&,
                                                            WatchCallback changed) {
    auto watch = std::make_shared<Watch>(Watch{path, std::move(changed)});
    const WatchHandle handle = nextWatch_++;
    watches_[handle] = watch;
    // The first value also arrives through the run loop, after the handle has been returned.
    tell(watch);
    return handle;
}

void LocalDatabaseBackend::unwatch(WatchHandle handle) {
    auto it = watches_.find(handle);
    if (it == watches_.end()) return;
    it->second->alive = false;
    watches_.erase(it);
}

void LocalDatabaseBackend::tell(const std::shared_ptr<Watch>& watch) const {
    dispatch_async_main([watch, value = valueAtPath(watch->path)] {
        if (watch->alive) watch->changed(value, nullptr);
    });
}

void LocalDatabaseBackend::carryOutRemoval(const std::string& uid) {
    // The request's own branch starts with "user_" as well, so this loop erases the request too.
    // Erasing a user absent from a branch does nothing.
    for (auto& [branch, users] : root_.items())
        if (branch.rfind("user_", 0) == 0 && users.is_object()) users.erase(uid);
    removed_.insert(uid);
    // Called without a check because update() gathers removals only when a remover is set.
    remover_(uid);
}
