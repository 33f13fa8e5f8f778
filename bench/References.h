#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

// The yardsticks the cases are measured against: what plain SQLite and the
// standard zip tools do with the same rows and files.
namespace references {

// Every row a list of trips with their places, vehicles, merchants and
// expenses is made of, read with plain SQLite on a connection of its own;
// the trips of [from, to] only when given. Answers the number of trips.
std::size_t plainRead(const std::filesystem::path& store, double from = -1e18, double to = 1e18);

// `zip -6` of the store's three files into `archive`; false when it failed.
bool zipFiles(const std::filesystem::path& supportDir, const std::filesystem::path& archive);
// `unzip` of the archive into `dir`, SQLite's integrity check of the store
// there and the plain read of all its trips; the number of trips.
std::size_t unzipCheckAndRead(const std::filesystem::path& archive, const std::filesystem::path& dir);

}  // namespace references
