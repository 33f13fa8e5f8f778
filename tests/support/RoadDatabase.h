#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/location/CLLocation.h"

// Road databases made as a user makes theirs: Routino's planetsplitter, with
// the tagging rules the routino package installs, run on an OpenStreetMap file.
namespace RoadDatabase {

// Whether planetsplitter is on the PATH; tests that need it skip with kMissing.
bool available();
inline constexpr const char* kMissing = "no planetsplitter on the PATH (the routino package; ./dev installs it)";

// Prepares the road database of `osm` in `folder` (made when missing), with
// planetsplitter's own options after the README's; empty when that worked,
// else what went wrong.
std::string prepare(const std::filesystem::path& osm, const std::filesystem::path& folder,
                    const std::vector<std::string>& options = {});

// Runs the main run loop until `done` holds, for at most `seconds` of real
// time: planetsplitter, run by the application in the background, is a
// program of its own. False when it did not come to hold.
bool runUntil(const std::function<bool()>& done, double seconds = 60);

// Metres between two points along the surface (haversine on the router's
// earth radius), the length of a straight piece of road.
double metres(CLLocationCoordinate2D from, CLLocationCoordinate2D to);

// The length in metres of the ways `wayIds` of the OpenStreetMap file, each
// from its first node to its last; -1 when the file or a way cannot be read.
double lengthOfWays(const std::filesystem::path& osm, const std::vector<long>& wayIds);

// A file of the tests' own data folder (tests/data).
std::filesystem::path testData(const std::string& name);

}  // namespace RoadDatabase
