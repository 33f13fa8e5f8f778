#include "platform/net/CloudConfiguration.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/foundation/SystemLog.h"

namespace {
std::filesystem::path configurationFile() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "drivlo" / "cloud.json";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".config" / "drivlo" / "cloud.json";
}

// The file's values, or none when it is missing, readable by others or not a JSON object.
nlohmann::json fileValues() {
    const auto path = configurationFile();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return nlohmann::json::object();
    if (info.st_mode & (S_IRWXG | S_IRWXO)) {
        SystemLog::write("Cloud configuration ignored: the file must be readable by its owner only (chmod 600)");
        return nlohmann::json::object();
    }
    std::ifstream in(path);
    auto values = nlohmann::json::parse(in, nullptr, false);
    if (!values.is_object()) {
        SystemLog::write("Cloud configuration ignored: the file is not a JSON object");
        return nlohmann::json::object();
    }
    return values;
}

std::string withoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}
}  // namespace

std::string CloudConfiguration::value(const char* environmentName, const char* fileKey) {
    if (const char* v = std::getenv(environmentName); v && *v) return v;
    auto values = fileValues();
    auto it = values.find(fileKey);
    return it != values.end() && it->is_string() ? it->get<std::string>() : std::string();
}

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

std::string CloudConfiguration::databaseURL() {
    return withoutTrailingSlash(value("DRIVLO_DATABASE_URL", "database_url"));
}

std::string CloudConfiguration::mailingListURL() {
    return withoutTrailingSlash(value("DRIVLO_MAILING_LIST_URL", "mailing_list_url"));
}

std::string CloudConfiguration::mailingListKey() { return value("DRIVLO_MAILING_LIST_KEY", "mailing_list_key"); }

std::string CloudConfiguration::mailingListId() { return value("DRIVLO_MAILING_LIST_ID", "mailing_list_id"); }
