/*
 * Stores settings as typed JSON entries in one file, read on first use and held in memory. Getters
 * and setters take the instance's mutex and load before touching the values; setters only mark
 * them dirty, and synchronize or the destructor writes them out. A file that cannot be read or has
 * the wrong shape counts as empty, and is copied aside before the first write replaces it. A
 * process-wide counter rises with each change, so others can notice that settings may differ.
 */
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/TypedJson.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/SettingsChangeCount.h"
#include "platform/foundation/SystemLog.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {
// Guards only the pointer to the shared instance; the values inside are guarded by that instance's
// own mutex_.
std::mutex sharedMutex;
std::unique_ptr<NSUserDefaults> sharedDefaults;
std::atomic<std::uint64_t> changes{0};

void changed() { changes.fetch_add(1, std::memory_order_acq_rel); }

using TypedJson::entry;
using TypedJson::numberValue;
using TypedJson::toDouble;

// Saturates instead of overflowing: 1e19 gives the largest int64. Fractions are cut toward zero,
// so 2.9 gives 2, and a value with no numeric reading gives 0.
std::int64_t toInteger(const json& v) {
    if (v.is_number_integer() && !v.is_number_unsigned()) return v.get<std::int64_t>();
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        return u > std::uint64_t(std::numeric_limits<std::int64_t>::max()) ? std::numeric_limits<std::int64_t>::max()
                                                                            : std::int64_t(u);
    }
    double d = toDouble(v).value_or(0);
    if (std::isnan(d)) return 0;
    // As a double this constant rounds up to 2^63, so the comparison also stops 2^63 itself, whose
    // cast would be undefined.
    if (d >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

Bytes textBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Why a parsed file is not flat typed values, or nothing when it is. A plain
// value (an older file's) or an entry of an unknown type is flat and kept; only
// an "object" entry holds nested JSON.
std::optional<std::string> shapeFault(const json& root) {
    if (!root.is_object()) return "not a JSON object";
    for (const auto& [key, value] : root.items()) {
        if (value.is_primitive()) continue;
        // On an array find returns end(), so both lookups can precede the is_object test.
        const auto type = value.find("type");
        const auto typed = value.find("value");
        if (!value.is_object() || value.size() != 2 || type == value.end() || typed == value.end() ||
            !type->is_string())
            return "the entry \"" + key + "\" is not a typed value";
        // A "number" entry whose value is [1] is refused here, while an "object" entry with the
        // same value passes.
        if (*type != "object" && !typed->is_primitive())
            return "the " + type->get<std::string>() + " entry \"" + key + "\" holds nested values";
    }
    return std::nullopt;
}

// Why the file's bytes are not a settings file, or nothing after putting its values in `values`.
std::optional<std::string> parseSettings(const Bytes& bytes, json& values) {
    bool tooDeep = false;
    // Values nested past the limit are dropped while parsing, so a hostile file never builds a deep tree.
    json parsed = json::parse(
        bytes.begin(), bytes.end(),
        [&tooDeep](int depth, json::parse_event_t, json&) {
            if (depth > NSUserDefaults::kDeepestNesting) tooDeep = true;
            return !tooDeep;
        },
        false);
    // Tested first, because dropping values can leave the whole result discarded, which would then
    // be reported as "not JSON".
    if (tooDeep) return "nested deeper than " + std::to_string(NSUserDefaults::kDeepestNesting) + " levels";
    if (parsed.is_discarded()) return "not JSON";
    if (auto fault = shapeFault(parsed)) return fault;
    values = std::move(parsed);
    return std::nullopt;
}
}  // namespace

std::uint64_t settingsChangeCount() { return changes.load(std::memory_order_acquire); }

// The reference is valid until resetStandardUserDefaults destroys the instance, so it must not be
// kept across a reset.
NSUserDefaults& NSUserDefaults::standardUserDefaults() {
    std::lock_guard lock(sharedMutex);
    if (!sharedDefaults) {
        sharedDefaults = std::make_unique<NSUserDefaults>(Container::preferencesDirectory() / "drivlo.settings.json");
        changed();
    }
    return *sharedDefaults;
}

void NSUserDefaults::resetStandardUserDefaults() {
    std::unique_ptr<NSUserDefaults> old;
    {
        std::lock_guard lock(sharedMutex);
        old = std::move(sharedDefaults);
        // A reset counts as a change because the next instance reads the file afresh and may hold
        // other values.
        changed();
    }
    // Destroyed outside the lock: its destructor may write the file.
}

NSUserDefaults::NSUserDefaults(std::filesystem::path file) : file_(std::move(file)) {}

NSUserDefaults::~NSUserDefaults() {
    std::lock_guard lock(mutex_);
    if (dirty_) writeLocked();
}

// The caller holds mutex_. The flag is set before reading, so a failed read is not repeated and is
// logged once per instance.
void NSUserDefaults::loadLocked() const {
    if (loaded_) return;
    loaded_ = true;
    std::error_code ec;
    // An error while checking is not taken for a missing file: the read is still tried, and its
    // failure marks the file as corrupt.
    if (!fs::exists(file_, ec) && !ec) return;  // no settings yet
    std::optional<std::string> fault;
    // Checked before reading, so an oversized file is never pulled into memory.
    const auto size = fs::file_size(file_, ec);
    if (!ec && size > kLargestFile) {
        fault = "larger than " + std::to_string(kLargestFile) + " bytes";
    } else if (auto bytes = NSFileManager::contentsAtPath(file_.string())) {
        fault = parseSettings(*bytes, values_);
    } else {
        fault = "unreadable";
    }
    if (!fault) return;
    corrupt_ = true;
    SystemLog::write("NSUserDefaults: cannot read \"" + file_.string() + "\" (" + *fault +
                     "); starting with no settings, the file is kept as \"" + file_.filename().string() +
                     ".corrupt\" before the next write");
}

// The caller holds mutex_. On any failure dirty_ stays set, so a later synchronize or the
// destructor tries again.
bool NSUserDefaults::writeLocked() {
    loadLocked();
    NSFileManager::createDirectoryAtPath(file_.parent_path().string(), true);
    if (corrupt_) {
        fs::path kept = file_;
        kept += ".corrupt";
        // Copied by the same safe write as the settings, so a link planted as the copy is not written through.
        const auto bytes = NSFileManager::contentsAtPath(file_.string());
        std::error_code existsError;
        // If the copy failed but the original is gone too, there is nothing left to lose and the
        // write goes on.
        if ((!bytes || !NSFileManager::createFileAtPath(kept.string(), *bytes)) && fs::exists(file_, existsError)) {
            // Replacing a file we could not keep would lose it for good.
            SystemLog::write("NSUserDefaults: cannot keep \"" + file_.string() + "\" as \"" + kept.string() +
                             "\"; settings not written");
            return false;
        }
        // Cleared once the copy exists; otherwise the next write would overwrite that copy with
        // the new settings.
        corrupt_ = false;
    }
    // With replace, a string holding invalid UTF-8 is written with substitute characters; the
    // default handler would throw and no setting would be saved.
    std::string text = values_.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    if (!NSFileManager::createFileAtPath(file_.string(), textBytes(text))) return false;
    dirty_ = false;
    return true;
}

bool NSUserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    // Without a change nothing is written, so an unreadable file stays untouched until some
    // setting is set or removed.
    if (!dirty_) return true;
    return writeLocked();
}

void NSUserDefaults::set(const std::string& key, nlohmann::json typed) {
    std::lock_guard lock(mutex_);
    loadLocked();
    values_[key] = std::move(typed);
    dirty_ = true;
    // Counted even when the new value equals the old one. It comes after the assignment, so
    // whoever sees the new count can read the new value.
    changed();
}

std::optional<nlohmann::json> NSUserDefaults::typed(const std::string& key, const char* type) const {
    std::lock_guard lock(mutex_);
    loadLocked();
    return TypedJson::valueOf(values_, key, type);
}

bool NSUserDefaults::hasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    loadLocked();
    return values_.contains(key);
}

std::optional<std::string> NSUserDefaults::stringForKey(const std::string& key) const {
    auto v = typed(key, "string");
    if (!v) {
        // A string written by hand into the file as a plain value reads as written.
        std::lock_guard lock(mutex_);
        // The lock is taken again because typed released it on return; the value is copied out
        // while it is held.
        if (auto plain = values_.find(key); plain != values_.end() && plain->is_string()) v = *plain;
    }
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

bool NSUserDefaults::boolForKey(const std::string& key) const {
    if (auto v = typed(key, "bool"); v && v->is_boolean()) return v->get<bool>();
    // A number reads as a bool the way the platform reads it: anything but zero is YES.
    if (auto v = typed(key, "number")) return toInteger(*v) != 0;
    // Reached when neither read gives a value; hasKey tells an absent key from a stored false.
    return false;
}

std::optional<double> NSUserDefaults::numberForKey(const std::string& key) const {
    auto v = typed(key, "number");
    return v ? toDouble(*v) : std::nullopt;
}

std::int64_t NSUserDefaults::integerForKey(const std::string& key) const {
    // The number entry is tried first; a stored bool counts as 1 or 0.
    if (auto v = typed(key, "number")) return toInteger(*v);
    if (auto v = typed(key, "bool"); v && v->is_boolean()) return v->get<bool>() ? 1 : 0;
    return 0;
}

std::optional<NSDate> NSUserDefaults::dateForKey(const std::string& key) const {
    auto v = typed(key, "date");
    auto seconds = v ? toDouble(*v) : std::nullopt;
    if (!seconds) return std::nullopt;
    return NSDate::dateWithTimeIntervalSince1970(*seconds);
}

std::optional<Bytes> NSUserDefaults::dataForKey(const std::string& key) const {
    auto v = typed(key, "data");
    if (!v || !v->is_string()) return std::nullopt;
    return Base64::decode(v->get<std::string>());
}

std::optional<nlohmann::json> NSUserDefaults::objectForKey(const std::string& key) const { return typed(key, "object"); }

void NSUserDefaults::setString(const std::string& key, const std::string& value) { set(key, entry("string", value)); }
void NSUserDefaults::setBool(const std::string& key, bool value) { set(key, entry("bool", value)); }
void NSUserDefaults::setNumber(const std::string& key, double value) { set(key, entry("number", numberValue(value))); }
// Passed on as an integer rather than through double as in setNumber, which would round
// 9007199254740993 to 9007199254740992.
void NSUserDefaults::setInteger(const std::string& key, std::int64_t value) { set(key, entry("number", value)); }
void NSUserDefaults::setDate(const std::string& key, NSDate value) {
    set(key, entry("date", numberValue(value.timeIntervalSince1970())));
}
void NSUserDefaults::setData(const std::string& key, const Bytes& value) { set(key, entry("data", Base64::encode(value))); }
void NSUserDefaults::setObject(const std::string& key, const nlohmann::json& value) { set(key, entry("object", value)); }

void NSUserDefaults::removeObjectForKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    loadLocked();
    // Removing an absent key neither causes a write nor raises the change count.
    if (values_.erase(key) > 0) {
        dirty_ = true;
        changed();
    }
}
