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
