#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/cloud/DatabaseEventStream.h"
#include "platform/cloud/FIRDatabaseBackend.h"
#include "platform/net/HttpChannel.h"

// The hosted realtime database over its REST API: a read is a GET of
// "<base>/<path>.json", an update a PATCH of "<base>/.json" with the
// path-to-value map, each with "?auth=<ID token>" when someone is signed in.
// Reads and writes go out one at a time, in the order they were made, so an
// older write never lands after a newer one. The token is never logged.
//
// A watch is the streaming form of a read: a GET of the same address with
// "Accept: text/event-stream", on a connection of its own that stays open
// while the watch lasts; the events it brings keep a copy of the value
// (DatabaseEventStream). A connection that ends is reported as the watch's
// error; it is not opened again. Every state the stream reaches is handed
// to the main run loop as a copy; while the copies not yet taken there would
// pass `heldCopyBytes`, the connection is not read further, so a large value
// followed by many small changes waits rather than piling up copies.
class RestDatabaseBackend : public FIRDatabaseBackend {
public:
    explicit RestDatabaseBackend(std::string baseURL,
                                 std::size_t heldCopyBytes = DatabaseEventStream::kMaximumValueBytes);
    // Ends the watches still open.
    ~RestDatabaseBackend() override;

    void read(const std::string& path, const std::string& idToken, ReadCallback done) override;
    void update(const nlohmann::json& pathValues, const std::string& idToken, WriteCallback done) override;
    std::optional<nlohmann::json> valueAtPath(const std::string&) const override { return std::nullopt; }
    void waitUntilIdle() override { channel_->waitUntilIdle(); }
    WatchHandle watch(const std::string& path, const std::string& idToken, WatchCallback changed) override;
    void unwatch(WatchHandle handle) override;

    // The copies of watched values on their way to the main run loop: their
    // bytes, and whether a watch waits for them to be taken before it reads on.
    struct HeldCopies {
        std::size_t bytes = 0;
        bool waiting = false;
    };
    HeldCopies heldCopies() const;

    // The longest the service may stay silent on a watch's connection (it
    // says "keep-alive" every 30 s) before the connection counts as lost.
    static constexpr double kStreamSilenceSeconds = 90;

    // What a read's reply answers: the value (nothing where the path holds
    // none) or the error. Read from the transfer's outcome alone.
    struct ReadAnswer {
        std::optional<nlohmann::json> value;
        std::shared_ptr<NSError> error;
    };
    static ReadAnswer readAnswerOf(const CurlOutcome& outcome);
    // What an update's reply answers: nothing, or the error.
    static std::shared_ptr<NSError> writeAnswerOf(const CurlOutcome& outcome);

private:
    std::string urlFor(const std::string& path, const std::string& idToken) const;

    class Stream;

    std::string baseURL_;
    std::size_t heldCopyBytes_;
    std::shared_ptr<HttpChannel> channel_ = std::make_shared<HttpChannel>();
    std::map<WatchHandle, std::shared_ptr<Stream>> streams_;
    WatchHandle nextWatch_ = 1;
};
