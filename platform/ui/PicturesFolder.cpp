/*
 * Tries the places that can name a pictures folder in turn and settles on the first that is an
 * existing directory; the home folder, as last resort, is returned unchecked. The environment and
 * the file are read on every call.
 */
#include "platform/ui/PicturesFolder.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {
std::optional<fs::path> existingFolder(const fs::path& folder) {
    std::error_code ec;
    // With an error_code, a path that cannot be examined counts as missing instead of throwing.
    if (!folder.empty() && folder.is_absolute() && fs::is_directory(folder, ec)) return folder;
    return std::nullopt;
}

// A value of the user-dirs file: "$HOME/Pictures" or an absolute path, in
// double quotes.
std::optional<fs::path> userDirsValue(std::string value, const fs::path& home) {
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
    value = value.substr(1, value.size() - 2);
    // relative_path() drops the leading slash of "/Pictures"; joined with it, the absolute path
    // would replace home altogether.
    if (value.starts_with("$HOME")) return home / fs::path(value.substr(5)).relative_path();
    return fs::path(value);
}

std::optional<fs::path> fromUserDirsFile(const fs::path& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const fs::path folder = config && *config ? fs::path(config) : home / ".config";
    std::ifstream file(folder / "user-dirs.dirs");
    const std::string key = "XDG_PICTURES_DIR=";
    for (std::string line; std::getline(file, line);) {
        if (!line.starts_with(key)) continue;
        // The first well-formed entry decides, even when its folder does not exist; a malformed
        // one lets the reading go on.
        if (auto value = userDirsValue(line.substr(key.size()), home)) return existingFolder(*value);
    }
    return std::nullopt;
}
}  // namespace

fs::path homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    std::error_code ec;
    return fs::current_path(ec);
}

fs::path picturesFolder() {
    const fs::path home = homeFolder();
    const char* named = std::getenv("XDG_PICTURES_DIR");
    // An unset variable comes back null, which cannot make a path; the empty string stands in and
    // existingFolder() turns it down.
    if (auto folder = existingFolder(named ? named : "")) return *folder;
    if (auto folder = fromUserDirsFile(home)) return *folder;
    if (auto folder = existingFolder(home / "Pictures")) return *folder;
    return home;
}
