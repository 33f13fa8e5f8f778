#pragma once
#include <filesystem>

#include "platform/cloud/FIRDatabaseBackend.h"

// The embedded realtime database, the default: the JSON tree is kept in a file
// of the container ("Library/Application Support/LocalDatabase.json") and
// rewritten whole, through a temporary file, after each update.
class LocalDatabaseBackend : public FIRDatabaseBackend {
public:
    explicit LocalDatabaseBackend(std::filesystem::path file = defaultFile());
    static std::filesystem::path defaultFile();

    void read(const std::string& path, const std::string& idToken, ReadCallback done) override;
    void update(const nlohmann::json& pathValues, const std::string& idToken, WriteCallback done) override;
    std::optional<nlohmann::json> valueAtPath(const std::string& path) const override;

private:
    void save() const;

    std::filesystem::path file_;
    nlohmann::json root_ = nlohmann::json::object();
};
