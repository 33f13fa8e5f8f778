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
    // The start of what arrived, for a reply that was no stream (an error page).
    const std::string& firstBytes() const { return firstBytes_; }

    // An event longer than this is taken as a fault of the server, not stored.
    static constexpr std::size_t kMaximumEventBytes = 16u << 20;

private:
    // One complete event; false with `ended` set when it ends the stream.
    bool apply(const std::string& name, const std::string& data, Result& result);

    std::optional<nlohmann::json> value_;
    std::string pending_;  // bytes after the last complete line
    std::string eventName_;
    std::string eventData_;
    bool hasData_ = false;
    std::string firstBytes_;
};
