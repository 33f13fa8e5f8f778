#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/location/CLLocation.h"

// Vehicle logs as comma-separated text with a header row naming at least
// Date ("7/1/2021"), Time ("10:34:36"), LAT and LON. The log states no zone:
// its local time is read as UTC, which shifts every fix alike and leaves spans
// and distances as they are. The logger holds its last position between GPS
// updates; each row is one fix as logged, repeats included. It states no
// precision, so every fix gets the GPX reader's default. Throws TrackFileError
// for a missing column, a short row, or a bad number or time.
namespace TwizyTrackReader {
std::vector<CLLocation> read(const std::filesystem::path& path);
std::vector<CLLocation> parse(std::string_view text, const std::string& name);
}  // namespace TwizyTrackReader
