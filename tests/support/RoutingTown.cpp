/*
 * Builds OpenStreetMap XML from two constant tables, one of points and one of streets, and has
 * RoadDatabase make a road database from it. The steps depend on each other: the folder must exist
 * before the file is written, and the file must be complete before the preparation reads it. A
 * failure comes back as text.
 */
#include "tests/support/RoutingTown.h"

#include <fstream>
#include <vector>

#include "tests/support/RoadDatabase.h"

namespace RoutingTown {

namespace {

struct Street {
    std::vector<int> nodes;  // indexes into kNodes
    std::string name;
    std::vector<std::pair<std::string, std::string>> tags;
};

// The order is what kStreets counts on: A is 0 and H is 7, so a new point belongs at the end.
const CLLocationCoordinate2D kNodes[] = {A, B, C, D, E, F, G, H};

const Street kStreets[] = {
    {{0, 1, 2}, "Harbour Street", {{"oneway", "yes"}}},
    {{3, 4, 5}, "Hill Road", {}},
    {{0, 3}, "Mill Lane", {}},
    {{1, 4}, "Church Walk", {{"motor_vehicle", "no"}}},
    {{2, 5}, "Quay Road", {}},
    {{6, 7}, "Lonely Lane", {}},
};

std::string osmText() {
    std::string text = "<?xml version='1.0' encoding='UTF-8'?>\n<osm version=\"0.6\" generator=\"drivlo-tests\">\n";
    int id = 1;
    for (const auto& node : kNodes) {
        char line[160];
        std::snprintf(line, sizeof line, "  <node id=\"%d\" version=\"1\" lat=\"%.6f\" lon=\"%.6f\"/>\n", id++,
                      node.latitude, node.longitude);
        text += line;
    }
    int way = 100;
    for (const auto& street : kStreets) {
        text += "  <way id=\"" + std::to_string(way++) + "\" version=\"1\">\n";
        // Ids in the file start at 1, indexes at 0: Mill Lane's {0, 3} becomes refs 1 and 4, the
        // ids A and D got above.
        for (int node : street.nodes) text += "    <nd ref=\"" + std::to_string(node + 1) + "\"/>\n";
        text += "    <tag k=\"highway\" v=\"residential\"/>\n    <tag k=\"name\" v=\"" + street.name + "\"/>\n";
        for (const auto& [key, value] : street.tags)
            text += "    <tag k=\"" + key + "\" v=\"" + value + "\"/>\n";
        text += "  </way>\n";
    }
    return text + "</osm>\n";
}

}  // namespace

std::string prepare(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return "cannot make " + folder.string() + ": " + error.message();
    const auto osm = folder / "town.osm";
    // The stream is a temporary, so the file is flushed and closed when this statement ends.
    std::ofstream(osm) << osmText();
    // Nothing is pruned: the test town is small enough to look like noise.
    return RoadDatabase::prepare(osm, folder, {"--prune-none"});
}

}  // namespace RoutingTown
