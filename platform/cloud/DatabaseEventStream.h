#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// The value at one location of the hosted database, kept as the service's
// streaming REST API tells it: the reply of a GET with
// "Accept: text/event-stream" is a stream of server-sent events, "put" (a
// node under the location replaced) and "patch" (children of a node
// replaced), each with a JSON body {"path": ..., "data": ...}; "keep-alive"
// says the connection lives; "cancel" and "auth_revoked" end it.
class DatabaseEventStream {
public:
    explicit DatabaseEventStream(std::size_t maximumValueBytes = kMaximumValueBytes)
        : maximumValueBytes_(maximumValueBytes) {}

    // What the bytes fed so far did to the value.
    struct Result {
        bool changed = false;              // at least one put or patch landed
        std::optional<std::string> ended;  // why the stream can no longer be followed
    };
    // Takes the next bytes of the reply. Events are whole once their closing
    // blank line has arrived; an unfinished one waits for the next bytes.
    Result feed(std::string_view bytes);

    // The value at the location; none when nothing is there.
    const std::optional<nlohmann::json>& value() const { return value_; }
    // What a copy of the value takes in memory, about.
    std::size_t weight() const { return weight_; }
    // The start of what arrived, for a reply that was no stream (an error page).
    const std::string& firstBytes() const { return firstBytes_; }

    // An event longer than this is taken as a fault of the server, not stored.
    static constexpr std::size_t kMaximumEventBytes = 16u << 20;
    // The database nests at most this many levels (a path's keys and the data
    // under them), each key at most 768 bytes: an event past either, or a
    // value past the memory it may take, ends the stream.
    static constexpr std::size_t kMaximumDepth = 32;
    static constexpr std::size_t kMaximumPathBytes = kMaximumDepth * (768 + 1);
    static constexpr std::size_t kMaximumValueBytes = 64u << 20;

private:
    // One complete event; false with `ended` set when it ends the stream.
    bool apply(const std::string& name, const std::string& data, Result& result);
    void setAt(const std::vector<std::string>& keys, nlohmann::json data);

    std::optional<nlohmann::json> value_;
    std::size_t weight_ = 0;  // what value_ takes in memory, about
    std::size_t maximumValueBytes_;
    std::string pending_;  // bytes after the last complete line
    std::size_t scanned_ = 0;  // how much of pending_ holds no line break
    std::string eventName_;
    std::string eventData_;
    bool hasData_ = false;
    std::string firstBytes_;
};
