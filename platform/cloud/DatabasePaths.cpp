/*
 * Splits slash-separated database paths into keys and checks keys and whole paths against the
 * database's limits.
 */
#include "platform/cloud/DatabasePaths.h"

std::vector<std::string> databaseKeysOf(const std::string& path) {
    std::vector<std::string> keys;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) keys.push_back(path.substr(start, end - start));
        // For "a//b", start goes 0, 2, 3, 5: the empty part at 2 adds no key, and 5 ends the loop.
        start = end + 1;
    }
    return keys;
}

bool isValidDatabaseKey(const std::string& key) {
    if (key.empty() || key.size() > 768) return false;
    // Read as unsigned, so bytes of UTF-8 text above 127 do not count as negative and fail the
    // control-character test.
    for (unsigned char c : key)
        if (c < 32 || c == 127 || c == '.' || c == '$' || c == '#' || c == '[' || c == ']' || c == '/') return false;
    return true;
}

// A path without keys, such as "" or "/", passes.
bool isValidDatabasePath(const std::string& path) {
    for (const auto& key : databaseKeysOf(path))
        if (!isValidDatabaseKey(key)) return false;
    return true;
}
