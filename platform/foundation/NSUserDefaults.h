#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/NSDate.h"

using Bytes = std::vector<std::uint8_t>;

// The per-user key-value store: one JSON file "<container>/Library/Preferences/
// drivlo.settings.json" holding typed values (bool, string, number, date, data,
// JSON object), each key as {"type": ..., "value": ...}. The file is read at the
// first use. A file that cannot be read or parsed, or that is not flat typed
// values (larger than kLargestFile, nested deeper than kDeepestNesting, an entry
// that is neither a plain value nor a typed one, nested values outside an
// "object" entry) counts as empty, and before the next write it is kept beside
// as "<name>.corrupt", so nothing is lost unseen.
// Any thread may read and write.
class NSUserDefaults {
public:
    // Far above what the application keeps, far below what would slow a launch.
    static constexpr std::uintmax_t kLargestFile = std::uintmax_t(1) << 20;
    // Levels of JSON nesting: the file, its entries, and a few inside an "object" entry.
    static constexpr int kDeepestNesting = 10;

    static NSUserDefaults& standardUserDefaults();
    // Drops the shared instance so the next call reads the current container
    // again (tests, and a restore that swaps the container's files).
    static void resetStandardUserDefaults();

    explicit NSUserDefaults(std::filesystem::path file);
    ~NSUserDefaults();  // writes pending changes, like the platform at exit

    bool hasKey(const std::string& key) const;
    // A typed string, or a plain JSON string (as a person writes one by hand).
    std::optional<std::string> stringForKey(const std::string& key) const;
    bool boolForKey(const std::string& key) const;              // false when missing
    std::optional<double> numberForKey(const std::string& key) const;
    std::int64_t integerForKey(const std::string& key) const;   // 0 when missing
    std::optional<NSDate> dateForKey(const std::string& key) const;
    std::optional<Bytes> dataForKey(const std::string& key) const;
    // Arbitrary JSON (dictionaries, lists) for the callers that keep one.
    std::optional<nlohmann::json> objectForKey(const std::string& key) const;

    void setString(const std::string& key, const std::string& value);
    void setBool(const std::string& key, bool value);
    void setNumber(const std::string& key, double value);
    void setInteger(const std::string& key, std::int64_t value);
    void setDate(const std::string& key, NSDate value);
    void setData(const std::string& key, const Bytes& value);
    void setObject(const std::string& key, const nlohmann::json& value);
    void removeObjectForKey(const std::string& key);

    // Writes the file atomically (temporary file, then rename). Answers false
    // when the file could not be written; the values stay in memory.
    bool synchronize();

private:
    void set(const std::string& key, nlohmann::json typed);
    std::optional<nlohmann::json> typed(const std::string& key, const char* type) const;
    // Callers hold mutex_.
    void loadLocked() const;
    bool writeLocked();

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    mutable nlohmann::json values_ = nlohmann::json::object();
    mutable bool loaded_ = false;
    // The file on disk could not be read; it is kept aside before being replaced.
    mutable bool corrupt_ = false;
    bool dirty_ = false;
};
