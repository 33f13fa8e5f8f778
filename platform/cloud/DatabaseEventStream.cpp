#include "platform/cloud/DatabaseEventStream.h"

#include <algorithm>

#include "platform/cloud/DatabasePaths.h"

namespace {
constexpr std::size_t kFirstBytesKept = 4096;
// What a node costs besides its key and text, near enough to what it takes in memory.
constexpr std::size_t kNodeBytes = 64;

// The database keeps no empty node and no null: they mean nothing is there.
bool isNothing(const nlohmann::json& value) { return value.is_null() || (value.is_object() && value.empty()); }

// How deeply containers nest in JSON text, read without parsing it, so that
// nothing deeper is ever parsed, copied or destroyed node by node.
std::size_t nestingOf(std::string_view text) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

// Levels of children under `node` (its text was checked for depth first).
std::size_t depthOf(const nlohmann::json& node) {
    std::size_t deepest = 0;
    if (node.is_structured())
        for (const auto& child : node) deepest = std::max(deepest, 1 + depthOf(child));
    return deepest;
}

// Drops the nulls and the nodes left empty under `node`, as the database keeps none.
void prune(nlohmann::json& node) {
    if (node.is_array())
        for (auto& child : node) prune(child);
    if (!node.is_object()) return;
    for (auto it = node.begin(); it != node.end();) {
        prune(*it);
        it = isNothing(*it) ? node.erase(it) : std::next(it);
    }
}

std::size_t weightOf(const std::string& key, const nlohmann::json& node) {
    std::size_t weight = kNodeBytes + key.size();
    if (node.is_string()) weight += node.get_ref<const std::string&>().size();
    if (node.is_object())
        for (const auto& [childKey, child] : node.items()) weight += weightOf(childKey, child);
    if (node.is_array())
        for (const auto& child : node) weight += weightOf({}, child);
    return weight;
}
}  // namespace

// Puts `data` (pruned) at `keys` under the value, as the service does: a null
// removes the node, and a node left without children goes with it. Walks down
// in place: nothing along the path is copied.
void DatabaseEventStream::setAt(const std::vector<std::string>& keys, nlohmann::json data) {
    if (keys.empty()) {
        value_.reset();
        weight_ = 0;
        if (!isNothing(data)) {
            weight_ = weightOf({}, data);
            value_ = std::move(data);
        }
        return;
    }
    if (isNothing(data)) {
        // A removal: the nodes on the way, then the node and any ancestor it leaves empty.
        std::vector<nlohmann::json*> parents;
        nlohmann::json* node = value_ ? &*value_ : nullptr;
        for (const auto& key : keys) {
            if (!node || !node->is_object()) return;
            const auto it = node->find(key);
            if (it == node->end()) return;
            parents.push_back(node);
            node = &*it;
        }
        weight_ -= weightOf(keys.back(), *node);
        parents.back()->erase(keys.back());
        for (std::size_t i = parents.size() - 1; i > 0 && parents[i]->empty(); --i) {
            weight_ -= kNodeBytes + keys[i - 1].size();
            parents[i - 1]->erase(keys[i - 1]);
        }
        if (value_->empty()) {
            value_.reset();
            weight_ = 0;
        }
        return;
    }
    if (!value_ || !value_->is_object()) {
        value_ = nlohmann::json::object();
        weight_ = kNodeBytes;
    }
    nlohmann::json* node = &*value_;
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        auto it = node->find(keys[i]);
        if (it == node->end() || !it->is_object()) {
            if (it != node->end()) weight_ -= weightOf(keys[i], *it);
            (*node)[keys[i]] = nlohmann::json::object();
            weight_ += kNodeBytes + keys[i].size();
        }
        node = &(*node)[keys[i]];
    }
    if (auto it = node->find(keys.back()); it != node->end()) weight_ -= weightOf(keys.back(), *it);
    weight_ += weightOf(keys.back(), data);
    (*node)[keys.back()] = std::move(data);
}

DatabaseEventStream::Result DatabaseEventStream::feed(std::string_view bytes) {
    Result result;
    if (firstBytes_.size() < kFirstBytesKept)
        firstBytes_.append(bytes.substr(0, kFirstBytesKept - firstBytes_.size()));
    pending_.append(bytes);
    std::size_t start = 0;
    // What was read before holds no line break: a line arriving a byte at a time is read once.
    for (std::size_t end; (end = pending_.find('\n', std::max(start, scanned_))) != std::string::npos;
         start = end + 1) {
        std::string_view line(pending_.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) {
            // A blank line closes the event.
            if (hasData_ && !apply(eventName_.empty() ? "message" : eventName_, eventData_, result)) return result;
            eventName_.clear();
            eventData_.clear();
            hasData_ = false;
            continue;
        }
        if (line.front() == ':') continue;  // a comment
        const auto colon = line.find(':');
        std::string_view field = line.substr(0, colon);
        std::string_view text = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
        if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        if (field == "event") {
            eventName_ = text;
        } else if (field == "data") {
            if (hasData_) eventData_ += '\n';
            eventData_.append(text);
            hasData_ = true;
        }
    }
    pending_.erase(0, start);
    scanned_ = pending_.size();
    if (pending_.size() + eventData_.size() > kMaximumEventBytes) result.ended = "the stream sent an event too large to keep";
    return result;
}

bool DatabaseEventStream::apply(const std::string& name, const std::string& data, Result& result) {
    if (name == "keep-alive") return true;
    if (name == "cancel") {
        result.ended = "Permission denied";
        return false;
    }
    if (name == "auth_revoked") {
        result.ended = "the sign-in is no longer valid";
        return false;
    }
    if (name != "put" && name != "patch") return true;  // an event this client does not know changes nothing
    // The value here can no longer be trusted to be the service's: the stream ends.
    auto refuse = [&](const std::string& why) {
        result.ended = "the stream sent a \"" + name + "\" event " + why;
        return false;
    };
    const std::string deeper = "nested deeper than the database keeps (" + std::to_string(kMaximumDepth) + " levels)";
    // The body wraps the data in one more level.
    if (nestingOf(data) > kMaximumDepth + 1) return refuse(deeper);
    auto body = nlohmann::json::parse(data, nullptr, false);
    if (body.is_discarded() || !body.is_object() || !body.contains("path") || !body["path"].is_string() ||
        !body.contains("data"))
        return refuse("that cannot be read");
    auto keysOf = [](const std::string& path) -> std::optional<std::vector<std::string>> {
        if (path.size() > kMaximumPathBytes) return std::nullopt;
        auto keys = databaseKeysOf(path);
        if (keys.size() > kMaximumDepth) return std::nullopt;
        return keys;
    };
    const auto keys = keysOf(body["path"].get<std::string>());
    if (!keys) return refuse("whose path is longer than the database keeps");
    auto& payload = body["data"];
    if (name == "put") {
        prune(payload);
        if (keys->size() + depthOf(payload) > kMaximumDepth) return refuse(deeper);
        setAt(*keys, std::move(payload));
    } else {
        if (!payload.is_object()) return refuse("without children");
        for (auto& [child, childValue] : payload.items()) {
            const auto childKeys = keysOf(child);
            if (!childKeys || keys->size() + childKeys->size() > kMaximumDepth)
                return refuse("whose path is longer than the database keeps");
            prune(childValue);
            if (keys->size() + childKeys->size() + depthOf(childValue) > kMaximumDepth) return refuse(deeper);
            auto whole = *keys;
            whole.insert(whole.end(), childKeys->begin(), childKeys->end());
            setAt(whole, std::move(childValue));
        }
    }
    if (weight_ > maximumValueBytes_) {
        result.ended = "the stream's value grew larger than this client keeps (" +
                       std::to_string(maximumValueBytes_ >> 10) + " KB)";
        return false;
    }
    result.changed = true;
    return true;
}
