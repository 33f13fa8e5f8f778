#include "platform/cloud/DatabaseEventStream.h"

#include "platform/cloud/DatabasePaths.h"

namespace {
constexpr std::size_t kFirstBytesKept = 4096;

// The database keeps no empty node and no null: they mean nothing is there.
bool isNothing(const nlohmann::json& value) { return value.is_null() || (value.is_object() && value.empty()); }

// Puts `data` at `keys` under `root` (none: nothing there), as the service does:
// a null removes the node, and a node left without children goes with it.
void setAt(std::optional<nlohmann::json>& root, const std::vector<std::string>& keys, const nlohmann::json& data) {
    if (keys.empty()) {
        root = isNothing(data) ? std::nullopt : std::optional(data);
        return;
    }
    if (!root || !root->is_object()) {
        if (isNothing(data)) return;
        root = nlohmann::json::object();
    }
    std::optional<nlohmann::json> child;
    if (auto it = root->find(keys.front()); it != root->end()) child = *it;
    setAt(child, std::vector<std::string>(keys.begin() + 1, keys.end()), data);
    if (child)
        (*root)[keys.front()] = std::move(*child);
    else
        root->erase(keys.front());
    if (root->empty()) root.reset();
}
}  // namespace

DatabaseEventStream::Result DatabaseEventStream::feed(std::string_view bytes) {
    Result result;
    if (firstBytes_.size() < kFirstBytesKept)
        firstBytes_.append(bytes.substr(0, kFirstBytesKept - firstBytes_.size()));
    pending_.append(bytes);
    std::size_t start = 0;
    for (std::size_t end; (end = pending_.find('\n', start)) != std::string::npos; start = end + 1) {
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
    const auto body = nlohmann::json::parse(data, nullptr, false);
    if (body.is_discarded() || !body.is_object() || !body.contains("path") || !body["path"].is_string() ||
        !body.contains("data")) {
        // The value here can no longer be trusted to be the service's.
        result.ended = "the stream sent a \"" + name + "\" event that cannot be read";
        return false;
    }
    const auto keys = databaseKeysOf(body["path"].get<std::string>());
    const auto& payload = body["data"];
    if (name == "put") {
        setAt(value_, keys, payload);
    } else {
        if (!payload.is_object()) {
            result.ended = "the stream sent a \"patch\" event without children";
            return false;
        }
        for (const auto& [child, childValue] : payload.items()) {
            auto childKeys = keys;
            for (auto& key : databaseKeysOf(child)) childKeys.push_back(std::move(key));
            setAt(value_, childKeys, childValue);
        }
    }
    result.changed = true;
    return true;
}
