#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/location/CLLocation.h"

// Map-matcher sample traces: one JSON array of
// {"point":"POINT(lon lat)","time":"2014-09-10 06:54:07+0200",...}.
// The trace states no precision, so every fix gets the GPX reader's default.
// Throws TrackFileError for text that is not such an array.
namespace BarefootTrackReader {
std::vector<CLLocation> read(const std::filesystem::path& path);
std::vector<CLLocation> parse(std::string_view text, const std::string& name);
}  // namespace BarefootTrackReader
