/*
 * Builds Routino road databases for tests by running planetsplitter as a child process, and
 * measures roads so that results can be checked. Preparing a database makes the folder first, then
 * runs the program with its output going to a log inside it, and reports failure as text. The
 * distance helpers work straight from coordinates, without the router, and a separate wait loop
 * keeps the main run loop turning while a test waits.
 */
#include "tests/support/RoadDatabase.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <pugixml.hpp>
#include <sstream>
#include <thread>

#include "platform/foundation/RunLoop.h"

namespace RoadDatabase {

namespace {

// Runs the program with its output into `log`; true when it ended with status 0.
bool run(const std::vector<std::string>& argv, const std::filesystem::path& log) {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        // Opened in the child, so the parent's own output stays where it was. If the log cannot be
        // opened, the program still runs with the inherited output.
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
        }
        // The pointers borrow from argv's strings, which outlive the exec, and execvp needs the
        // closing null to find the end.
        std::vector<char*> args;
        for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp fails. _exit skips the exit handlers and buffered output copied
        // from the parent, and the non-zero status makes run return false.
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    // The exit status means something only after a normal exit, so a program killed by a signal
    // counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool available() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && ::access((std::filesystem::path(folder) / "planetsplitter").c_str(), X_OK) == 0)
            return true;
    return false;
}

std::string prepare(const std::filesystem::path& osm, const std::filesystem::path& folder,
                    const std::vector<std::string>& options) {
    // With an error code, a failure comes back as text instead of an exception. A folder that
    // already exists is no error.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return "cannot make " + folder.string() + ": " + error.message();
    std::vector<std::string> argv = {"planetsplitter", "--dir=" + folder.string()};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(osm.string());
    const auto log = folder / "planetsplitter.log";
    if (!run(argv, log)) return "planetsplitter failed on " + osm.string() + "; see " + log.string();
    return {};
}

bool runUntil(const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        RunLoop::main().runUntilIdle();
        // Checked before the deadline, so the condition is tested at least once, even with zero
        // seconds.
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

double metres(CLLocationCoordinate2D from, CLLocationCoordinate2D to) {
    constexpr double kRadius = 6378137.0;
    const double toRadians = std::numbers::pi / 180;
    const double dLat = (to.latitude - from.latitude) * toRadians, dLon = (to.longitude - from.longitude) * toRadians;
    // The haversine term: two points one degree of latitude apart on the same meridian come out at
    // about 111,319 metres.
    const double a = std::pow(std::sin(dLat / 2), 2) + std::cos(from.latitude * toRadians) *
                                                           std::cos(to.latitude * toRadians) *
                                                           std::pow(std::sin(dLon / 2), 2);
    return 2 * kRadius * std::asin(std::sqrt(a));
}

double lengthOfWays(const std::filesystem::path& osm, const std::vector<long>& wayIds) {
    pugi::xml_document document;
    if (!document.load_file(osm.c_str())) return -1;
    const auto root = document.child("osm");
    std::map<long, CLLocationCoordinate2D> nodes;
    // Ways refer to nodes by identifier only, so the coordinates are indexed before any way is
    // followed.
    for (const auto& node : root.children("node"))
        nodes[node.attribute("id").as_llong()] = {node.attribute("lat").as_double(), node.attribute("lon").as_double()};
    double length = 0;
    for (long id : wayIds) {
        const auto way = root.find_child_by_attribute("way", "id", std::to_string(id).c_str());
        if (!way) return -1;
        std::vector<CLLocationCoordinate2D> points;
        for (const auto& nd : way.children("nd")) {
            auto found = nodes.find(nd.attribute("ref").as_llong());
            if (found == nodes.end()) return -1;
            points.push_back(found->second);
        }
        // Starts at 1 because each piece joins a point to the one before it: four points give
        // three pieces, and a single point adds nothing.
        for (std::size_t i = 1; i < points.size(); ++i) length += metres(points[i - 1], points[i]);
    }
    return length;
}

std::filesystem::path testData(const std::string& name) { return std::filesystem::path(DRIVLO_TEST_DATA_DIR) / name; }

}  // namespace RoadDatabase
