#include "trips/places/RoadDistanceFailure.h"

#include "platform/foundation/StringFormat.h"
#include "platform/maps/MKDirections.h"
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
            return {"OriginDest -> Directions Not Found", "Invalid address. Distance cannot be calculated."};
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
// The README's "Road distances" section, as a person follows it.
const char* const kRoadDataSteps =
    "Drivlo measures a trip along the roads once it has road data of your region.\n\n"
    "1. Download an OpenStreetMap extract of your region (a .osm.pbf file).\n"
    "2. Make a road database of it with planetsplitter, from the routino package, in a folder of its own.\n"
    "3. Name that folder as \"routing_data\" in ~/.config/drivlo/cloud.json, then start Drivlo again.\n\n"
    "The README's \"Road distances\" section also names route services that do instead.";
}  // namespace

void showMissingRoadDataWarning() {
    auto alert = UIAlertController::alertControllerWithTitle(
        "Warning", RoadDistanceFailure::forCode(MKErrorRoutingNotSetUp).message, UIAlertControllerStyleAlert);
    alert->addAction(UIAlertAction::actionWithTitle("Ok", UIAlertActionStyleCancel, nullptr));
    alert->addAction(UIAlertAction::actionWithTitle("How to set up", UIAlertActionStyleDefault, [](const auto&) {
        auto steps =
            UIAlertController::alertControllerWithTitle("Road Distances", kRoadDataSteps, UIAlertControllerStyleAlert);
        steps->addAction(UIAlertAction::actionWithTitle("Ok", UIAlertActionStyleCancel, nullptr));
        UIAlertControllerPrivate::show(steps);
    }));
    UIAlertControllerPrivate::show(alert);
}
