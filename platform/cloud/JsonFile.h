#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// The embedded services' stores: a JSON object in a file of the container.
namespace JsonFile {
// The object in the file; none when it is missing or cannot be used: not a
// regular file, larger than `maxBytes` or not a JSON object. An unusable file
// is told to the user in one line ending with `instead` (what the application
// does without it); a regular one is kept beside as "<name>.corrupt", so the
// next write loses nothing.
std::optional<nlohmann::json> read(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                   const std::string& instead);
// Writes through a temporary file renamed over the old one, so a failed write
// leaves the old file whole; `ownerOnly` makes both readable by the owner only.
// Keeps an unusable file beside as "<name>.corrupt" (when it is a regular file)
// and tells the user in one line why it was not used and what is done `instead`.
void setAside(const std::filesystem::path& file, std::string why, const std::string& instead);
bool write(const std::filesystem::path& file, const nlohmann::json& value, bool ownerOnly);
}  // namespace JsonFile
