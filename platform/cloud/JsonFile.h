#pragma once
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

// The embedded services' stores: a JSON object in a file of the container.
namespace JsonFile {
// The object in the file; none when it is missing or not a JSON object.
std::optional<nlohmann::json> read(const std::filesystem::path& file);
// Writes through a temporary file renamed over the old one, so a failed write
// leaves the old file whole; `ownerOnly` makes both readable by the owner only.
bool write(const std::filesystem::path& file, const nlohmann::json& value, bool ownerOnly);
}  // namespace JsonFile
