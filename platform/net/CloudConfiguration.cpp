/*
 * Looks up service addresses and keys, first in the environment and then in a JSON file of text
 * values. The named getters go through value(), which asks fileValues() for the file's content;
 * that keeps one parsed copy behind a mutex and calls readValues() only when the path or the
 * file's identity has changed. A file that cannot be used counts as one with no values, so lookups
 * still work.
 */
#include "platform/net/CloudConfiguration.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <tuple>

#include <nlohmann/json.hpp>

#include "platform/foundation/BoundedFile.h"
#include "platform/foundation/UserNotice.h"

std::filesystem::path CloudConfiguration::file() {
    // An empty XDG_CONFIG_HOME counts as unset. Without HOME the path is relative to the working
    // directory.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "drivlo" / "cloud.json";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".config" / "drivlo" / "cloud.json";
}

namespace {

// A configuration is a handful of addresses and keys.
constexpr std::uintmax_t kLargestFile = 64u << 10;

// The file's values; none when it is missing or cannot be used (readable by
// others, not a regular file, too large, not a JSON object), which is told once.
nlohmann::json readValues(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return nlohmann::json::object();
    // Tells the reason and gives the empty object, so each refusal below is a single return.
    auto ignored = [&path](const std::string& why) {
        SystemLog::notice("Cloud configuration " + path.string() + " ignored: " + why +
                          "; using the environment and the embedded services.");
        return nlohmann::json::object();
    };
    const auto contents = BoundedFile::read(path, kLargestFile);
    if (contents.outcome == BoundedFile::Outcome::Missing) return nlohmann::json::object();
    if (contents.outcome == BoundedFile::Outcome::Refused) return ignored("it " + contents.why);
    // One permission bit for group or others is enough to refuse: 0640 leaves 040 under the mask,
    // 0600 leaves nothing.
    if (info.st_mode & (S_IRWXG | S_IRWXO))
        return ignored("it must be readable by its owner only (chmod 600)");
    // With exceptions turned off, a syntax error yields a discarded value, which is not an object
    // and so is caught by the next test.
    auto values = nlohmann::json::parse(contents.bytes, nullptr, false);
    if (!values.is_object()) return ignored("it is not a JSON object");
    std::string wrong;
    // The iterator moves on only past kept entries; erase() already returns the one after the
    // removed entry, and a further step would skip it.
    for (auto it = values.begin(); it != values.end();) {
        if (it->is_string()) {
            ++it;
            continue;
        }
        // The key as the terminal may show it: printable and short.
        std::string key = it.key().substr(0, 40);
        for (char& c : key)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
        // Builds a quoted list such as "port", "debug" for the single notice after the loop.
        wrong += (wrong.empty() ? "\"" : ", \"") + key + "\"";
        it = values.erase(it);
    }
    if (!wrong.empty())
        SystemLog::notice("Cloud configuration " + path.string() + ": " + wrong +
                          " ignored, not a text; its other values are used.");
    return values;
}

// Read once, and again only when another file is in its place or it changed.
nlohmann::json fileValues() {
    // Guards the three statics below, which must change together: the values belong to that path
    // and that identity.
    static std::mutex mutex;
    static std::string readPath;
    static std::tuple<dev_t, ino_t, off_t, std::int64_t, std::int64_t> readIdentity{};
    static nlohmann::json values = nlohmann::json::object();
    const auto path = CloudConfiguration::file();
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    // Device, inode, size and modification time to the nanosecond stand for the content, so
    // replacing the file or saving it anew shows without opening it. A missing file has the zero
    // identity, and its later appearance counts as a change.
    const auto identity = exists ? std::make_tuple(info.st_dev, info.st_ino, info.st_size,
                                                   static_cast<std::int64_t>(info.st_mtim.tv_sec),
                                                   static_cast<std::int64_t>(info.st_mtim.tv_nsec))
                                 : decltype(readIdentity){};
    std::lock_guard lock(mutex);
    // The path is compared too, since XDG_CONFIG_HOME or HOME may change while the program runs.
    if (readPath != path.string() || readIdentity != identity) {
        values = exists ? readValues(path) : nlohmann::json::object();
        readPath = path.string();
        readIdentity = identity;
    }
    // The caller gets a copy, made while the lock is still held, so a later reload cannot change
    // it in use.
    return values;
}

std::string withoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}
}  // namespace

// A variable set to an empty text counts as unset and the file is asked next. The result is empty
// when neither has the value.
std::string CloudConfiguration::value(const char* environmentName, const char* fileKey) {
    if (const char* v = std::getenv(environmentName); v && *v) return v;
    auto values = fileValues();
    auto it = values.find(fileKey);
    return it != values.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The match is exact: "Hosted" or an unset value selects the embedded services.
bool CloudConfiguration::usesHostedBackend() { return value("DRIVLO_CLOUD_BACKEND", "backend") == "hosted"; }

std::string CloudConfiguration::apiKey() { return value("DRIVLO_FIREBASE_API_KEY", "api_key"); }

std::string CloudConfiguration::identityURL() {
    auto url = withoutTrailingSlash(value("DRIVLO_IDENTITY_URL", "identity_url"));
    return url.empty() ? "https://identitytoolkit.googleapis.com" : url;
}

std::string CloudConfiguration::secureTokenURL() {
    auto url = withoutTrailingSlash(value("DRIVLO_SECURETOKEN_URL", "securetoken_url"));
    return url.empty() ? "https://securetoken.googleapis.com" : url;
}

// There is no default here; an empty result means that no database address is configured.
std::string CloudConfiguration::databaseURL() {
    return withoutTrailingSlash(value("DRIVLO_DATABASE_URL", "database_url"));
}

// A "{dc}" in the address is still unfilled here; MailingListKit::addressFor gets it together with
// the key.
std::string CloudConfiguration::mailingListURL() {
    return withoutTrailingSlash(value("DRIVLO_MAILING_LIST_URL", "mailing_list_url"));
}

std::string CloudConfiguration::mailingListKey() { return value("DRIVLO_MAILING_LIST_KEY", "mailing_list_key"); }

std::string CloudConfiguration::mailingListId() { return value("DRIVLO_MAILING_LIST_ID", "mailing_list_id"); }
