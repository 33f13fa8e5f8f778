#pragma once
#include <filesystem>
#include <string>

#include "platform/location/CLLocation.h"
#include "tests/support/RoadDatabase.h"

// A made-up town of a few streets, written as an OpenStreetMap file and made
// into a road database with planetsplitter, as a user prepares their region:
//
//   D ---- Hill Road ---- E ---- Hill Road ---- F       north
//   |                     |                     |
//   Mill Lane        Church Walk            Quay Road
//   |                (no motor vehicles)        |
//   A -> Harbour Street (one way, east) -> B -> C       south
//
// and, far off, Lonely Lane (G to H), which no road joins to the town.
// A car from B to D must go round by C, F and E; from D to B it takes Mill
// Lane and Harbour Street.
namespace RoutingTown {

inline constexpr CLLocationCoordinate2D A{45.000, 13.000}, B{45.000, 13.005}, C{45.000, 13.010},
    D{45.005, 13.000}, E{45.005, 13.005}, F{45.005, 13.010}, G{45.020, 13.020}, H{45.020, 13.025};

using RoadDatabase::metres;  // the length of a straight street

// Writes the town into `folder` (town.osm) and prepares the road database
// there; empty when that worked, else what went wrong.
std::string prepare(const std::filesystem::path& folder);

}  // namespace RoutingTown
