#include "trips/places/RoadDistanceFailure.h"

#include <filesystem>
#include <optional>

#include "platform/foundation/StringFormat.h"
#include "platform/maps/MKDirections.h"
#include "platform/maps/MapRoadData.h"
#include "platform/net/AppConfiguration.h"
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

namespace {

// How road data made from the map's extract stand: Preparing or Failed while
// they are being made or could not be; nothing when routes do not come from it.
std::shared_ptr<MapRoadDataProvider> mapRoadData() {
    return std::dynamic_pointer_cast<MapRoadDataProvider>(MKDirections::provider());
}

}  // namespace

bool RoadDistanceFailure::missingRoadsUntold() {
    static std::weak_ptr<DirectionsProvider> toldFor;
    static std::optional<MapRoadDataProvider::State> toldState;
    auto provider = MKDirections::provider();
    auto fromMap = mapRoadData();
    const auto state = fromMap ? std::optional(fromMap->state()) : std::nullopt;
    if (toldFor.lock() == provider && toldState == state) return false;
    toldFor = provider;
    toldState = state;
    return true;
}

void showRoadDistanceWarning(const std::string& message) {
    auto alert = UIAlertController::alertControllerWithTitle("Warning", message, UIAlertControllerStyleAlert);
    alert->addAction(UIAlertAction::actionWithTitle("Ok", UIAlertActionStyleCancel, nullptr));
    UIAlertControllerPrivate::show(alert);
}

namespace {

// What a person does to give this device road data: save a map of the region
// where this run reads it. Road data are made from it by the application.
std::string roadDataSteps() {
    const std::string configured = AppConfiguration::mapDataFile();
    const auto extract = configured.empty() ? AppConfiguration::defaultMapDataFile() : std::filesystem::path(configured);
    std::error_code ignored;
    std::filesystem::create_directories(extract.parent_path(), ignored);  // ready for the download
    return "Drivlo measures trips along the roads, and shows the roads on its maps, once it has a map of your "
           "region.\n\n"
           "1. Download a map of your region: an OpenStreetMap extract, a file ending in \".osm.pbf\" (extract "
           "sites offer one for each country or state).\n\n"
           "2. Save it as:\n" +
           extract.string() +
           "\n\n"
           "3. Start Drivlo again. It makes its road data from the map by itself, in the background: a minute or a "
           "few for a country.";
}

// Why there are no road distances yet, when they come from the map's extract.
std::string missingRoadsMessage(const std::shared_ptr<MapRoadDataProvider>& fromMap) {
    const std::string kept = " The places are kept without a road distance.";
    const std::string map = "the map of your region (" + fromMap->extract().filename().string() + ")";
    if (fromMap->state() == MapRoadDataProvider::State::Preparing)
        return "Road data are being made from " + map + ". Road distances can be had once that is done." + kept;
    std::string why = fromMap->failure();
    if (!why.ends_with('.')) why += '.';
    return "Road data could not be made from " + map + ": " + why + kept;
}

}  // namespace

void showMissingRoadDataWarning() {
    auto fromMap = mapRoadData();
    const bool preparing = fromMap && fromMap->state() == MapRoadDataProvider::State::Preparing;
    const bool failed = fromMap && fromMap->state() == MapRoadDataProvider::State::Failed;
    auto alert = UIAlertController::alertControllerWithTitle(
        "Warning",
        preparing || failed ? missingRoadsMessage(fromMap) : RoadDistanceFailure::forCode(MKErrorRoutingNotSetUp).message,
        UIAlertControllerStyleAlert);
    alert->addAction(UIAlertAction::actionWithTitle("Ok", UIAlertActionStyleCancel, nullptr));
    // While the road data are being made there is nothing to set up.
    if (!preparing)
        alert->addAction(UIAlertAction::actionWithTitle("How to set up", UIAlertActionStyleDefault, [](const auto&) {
            auto steps = UIAlertController::alertControllerWithTitle("Road Distances", roadDataSteps(),
                                                                     UIAlertControllerStyleAlert);
            steps->setMessageAlignment(NSTextAlignment::Left);
            steps->addAction(UIAlertAction::actionWithTitle("Ok", UIAlertActionStyleCancel, nullptr));
            UIAlertControllerPrivate::show(steps);
        }));
    UIAlertControllerPrivate::show(alert);
}
