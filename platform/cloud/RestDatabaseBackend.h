#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/cloud/FIRDatabaseBackend.h"
#include "platform/net/HttpChannel.h"

// The hosted realtime database over its REST API: a read is a GET of
// "<base>/<path>.json", an update a PATCH of "<base>/.json" with the
// path-to-value map, each with "?auth=<ID token>" when someone is signed in.
// Reads and writes go out one at a time, in the order they were made, so an
// older write never lands after a newer one. The token is never logged.
class RestDatabaseBackend : public FIRDatabaseBackend {
public:
    explicit RestDatabaseBackend(std::string baseURL);

    void read(const std::string& path, const std::string& idToken, ReadCallback done) override;
    void update(const nlohmann::json& pathValues, const std::string& idToken, WriteCallback done) override;
    std::optional<nlohmann::json> valueAtPath(const std::string&) const override { return std::nullopt; }
    void waitUntilIdle() override { channel_->waitUntilIdle(); }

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

    std::string baseURL_;
    std::shared_ptr<HttpChannel> channel_ = std::make_shared<HttpChannel>();
};
