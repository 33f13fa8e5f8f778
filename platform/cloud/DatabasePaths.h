#pragma once
#include <string>
#include <vector>

// The keys along a "/"-separated path; empty parts ("a//b", a leading "/") are skipped.
std::vector<std::string> databaseKeysOf(const std::string& path);
// Whether the database takes `key`: not empty, at most 768 bytes, without
// ".", "$", "#", "[", "]", "/" or control characters. A month text such as
// "2024-Mar." or a locale's own abbreviation with a full stop is refused.
bool isValidDatabaseKey(const std::string& key);
bool isValidDatabasePath(const std::string& path);
