#include "trips/places/RoadDistanceFailure.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/Container.h"
#include "platform/foundation/StringFormat.h"
#include "platform/maps/MKDirections.h"
#include "platform/net/CloudConfiguration.h"
#include "platform/ui/UIAlertAction.h"
#include "platform/ui/UIAlertController.h"
#include "shell/popups/UIAlertControllerPrivate.h"

RoadDistanceFailure RoadDistanceFailure::forCode(long code) {
    switch (code) {
        case 2:
            return {"OriginDest -> Server Failure", "Failed to fetch address. Please try again."};
        case 3:
            return {"OriginDest -> Loading Throttled", "Server busy. Please try again."};
        case 4:
            return {"OriginDest -> Placemark Not Found", "Invalid address. Distance cannot be calculated."};
        case 5:
            // Both places were found, but no road a car may take joins them
            // (a one-way street, a road cut off from the rest): the places are fine.
            return {"OriginDest -> Directions Not Found",
                    "No road route was found between these places. Distance cannot be calculated."};
        case MKErrorRoutingNotSetUp:
            return {"OriginDest -> No Road Routing",
                    "Road distances need road data, which this device does not have. The places are kept without "
                    "a road distance."};
        default:
            return {stringWithFormat("OriginDest -> Distance Failed %ld", code),
                    "Distance cannot be calculated. Please check your connection and try again."};
    }
}

bool RoadDistanceFailure::missingRoadsUntold() {
    static std::weak_ptr<DirectionsProvider> toldFor;
    auto provider = MKDirections::provider();
    if (toldFor.lock() == provider) return false;
    toldFor = provider;
    return true;
}

void showRoadDistanceWarning(const std::string& message) {
    auto alert = UIAlertController::alertControllerWithTitle("Warning", message, UIAlertControllerStyleAlert);
    alert->addAction(UIAlertAction::actionWithTitle("Ok", UIAlertActionStyleCancel, nullptr));
    UIAlertControllerPrivate::show(alert);
}

namespace {

// The path as a shell takes it: quoted when it holds anything but plain characters.
std::string forShell(const std::string& path) {
    constexpr const char* kPlain = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/._-+,=@%:";
    if (!path.empty() && path.find_first_not_of(kPlain) == std::string::npos) return path;
    std::string quoted = "'";
    for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// What a person does to give this device road data, in plain steps, with the
// folder and the services file where this run looks for them.
std::string roadDataSteps() {
    const std::string folder = (Container::root() / "Maps").string();
    const std::string extract = folder + "/region.osm.pbf";
    const std::string file = CloudConfiguration::file().string();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);  // ready for the download
    const std::string settings = "{\"routing_data\": " + nlohmann::json(folder).dump() +
                                 ", \"map_data\": " + nlohmann::json(extract).dump() + "}";
    return "Drivlo measures trips along the roads, and shows the roads on its maps, once it has a map of your "
           "region.\n\n"
           "1. Download a map of your region: an OpenStreetMap extract, a file ending in \".osm.pbf\" (extract "
           "sites offer one for each country or state). Save it as:\n" +
           extract +
           "\n\n"
           "2. Make road data of it: in a terminal, run\n"
           "planetsplitter --dir=" +
           forShell(folder) + " " + forShell(extract) +
           "\n\n"
           "3. Tell Drivlo where they are: put this in the file " +
           file + " (make the file if it is missing):\n" + settings +
           "\n\n"
           "4. Let no one else read that file: run\nchmod 600 " +
           forShell(file) +
           "\n\n"
           "5. Start Drivlo again.";
}

}  // namespace

void showMissingRoadDataWarning() {
    auto alert = UIAlertController::alertControllerWithTitle(
        "Warning", RoadDistanceFailure::forCode(MKErrorRoutingNotSetUp).message, UIAlertControllerStyleAlert);
    alert->addAction(UIAlertAction::actionWithTitle("Ok", UIAlertActionStyleCancel, nullptr));
    alert->addAction(UIAlertAction::actionWithTitle("How to set up", UIAlertActionStyleDefault, [](const auto&) {
        auto steps =
            UIAlertController::alertControllerWithTitle("Road Distances", roadDataSteps(), UIAlertControllerStyleAlert);
        steps->addAction(UIAlertAction::actionWithTitle("Ok", UIAlertActionStyleCancel, nullptr));
        UIAlertControllerPrivate::show(steps);
    }));
    UIAlertControllerPrivate::show(alert);
}
