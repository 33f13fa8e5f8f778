#include "tests/support/RoutingTown.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <vector>

namespace RoutingTown {

namespace {

struct Street {
    std::vector<int> nodes;  // indexes into kNodes
    std::string name;
    std::vector<std::pair<std::string, std::string>> tags;
};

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
        for (int node : street.nodes) text += "    <nd ref=\"" + std::to_string(node + 1) + "\"/>\n";
        text += "    <tag k=\"highway\" v=\"residential\"/>\n    <tag k=\"name\" v=\"" + street.name + "\"/>\n";
        for (const auto& [key, value] : street.tags)
            text += "    <tag k=\"" + key + "\" v=\"" + value + "\"/>\n";
        text += "  </way>\n";
    }
    return text + "</osm>\n";
}

// Runs the program with its output into `log`; true when it ended with status 0.
bool run(const std::vector<std::string>& argv, const std::filesystem::path& log) {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
        }
        std::vector<char*> args;
        for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

double metres(CLLocationCoordinate2D from, CLLocationCoordinate2D to) {
    constexpr double kRadius = 6378137.0;
    const double toRadians = std::numbers::pi / 180;
    const double dLat = (to.latitude - from.latitude) * toRadians, dLon = (to.longitude - from.longitude) * toRadians;
    const double a = std::pow(std::sin(dLat / 2), 2) + std::cos(from.latitude * toRadians) *
                                                           std::cos(to.latitude * toRadians) *
                                                           std::pow(std::sin(dLon / 2), 2);
    return 2 * kRadius * std::asin(std::sqrt(a));
}

std::string prepare(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return "cannot make " + folder.string() + ": " + error.message();
    const auto osm = folder / "town.osm";
    std::ofstream(osm) << osmText();
    // Nothing is pruned: the test town is small enough to look like noise.
    if (!run({"planetsplitter", "--dir=" + folder.string(), "--prune-none", osm.string()},
             folder / "planetsplitter.log"))
        return "planetsplitter failed; see " + (folder / "planetsplitter.log").string();
    return {};
}

}  // namespace RoutingTown
