#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/location/CLLocation.h"

// Car-sensor tracks as a GeoJSON FeatureCollection of Point features, each with
// properties "time" ("2020-03-05T13:22:06Z") and "phenomenons". The horizontal
// accuracy is the "GPS Accuracy" phenomenon (labelled "%", but its values are
// metres); a fix without one gets the GPX reader's default. Throws
// TrackFileError for anything else.
namespace EnviroCarTrackReader {
std::vector<CLLocation> read(const std::filesystem::path& path);
std::vector<CLLocation> parse(std::string_view text, const std::string& name);
}  // namespace EnviroCarTrackReader
