#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/cloud/FIRDatabaseBackend.h"

// The embedded realtime database, the default: the JSON tree is kept in a file
// of the container ("Library/Application Support/LocalDatabase.json") and
// rewritten whole, through a temporary file, after each update.
//
// Given an account remover, it also plays the service's operators: a removal
// request that lands is carried out in the same update. Every node of the
// user under the "user_*" branches goes (records, mileage, the request
// itself), the remover takes the account, and later writes for that user are
// refused, so nothing of the account comes back.
class LocalDatabaseBackend : public FIRDatabaseBackend {
public:
    using AccountRemover = std::function<void(const std::string& uid)>;

    explicit LocalDatabaseBackend(std::filesystem::path file = defaultFile(), AccountRemover remover = {});
    // No watch is told anything after this.
    ~LocalDatabaseBackend() override;
    static std::filesystem::path defaultFile();

    void read(const std::string& path, const std::string& idToken, ReadCallback done) override;
    void update(const nlohmann::json& pathValues, const std::string& idToken, WriteCallback done) override;
    std::optional<nlohmann::json> valueAtPath(const std::string& path) const override;
    // A watch is told the value after every update, changed there or not.
    WatchHandle watch(const std::string& path, const std::string& idToken, WatchCallback changed) override;
    void unwatch(WatchHandle handle) override;
    bool removesAccountsOnRequest() const override { return static_cast<bool>(remover_); }

private:
    struct Watch {
        std::string path;
        WatchCallback changed;
        bool alive = true;
    };
    void save() const;
    void carryOutRemoval(const std::string& uid);
    void tell(const std::shared_ptr<Watch>& watch) const;

    std::filesystem::path file_;
    AccountRemover remover_;
    nlohmann::json root_ = nlohmann::json::object();
    std::set<std::string> removed_;  // users removed in this run
    std::map<WatchHandle, std::shared_ptr<Watch>> watches_;
    WatchHandle nextWatch_ = 1;
};
