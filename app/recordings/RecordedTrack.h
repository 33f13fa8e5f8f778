#pragma once
#include <filesystem>
#include <vector>

#include "platform/location/CLLocation.h"

// The fixes of one recording, read by its kind: ".gpx" as GPX, ".geojson" as
// car-sensor GeoJSON, ".json" as a map-matcher trace, ".csv" as a vehicle log.
// Throws GpxError or TrackFileError for a file that cannot be read.
std::vector<CLLocation> readRecordedTrack(const std::filesystem::path& path);
