/*
 * Picks a trip's vehicle name and icon, each with its own fallback: a nameless vehicle of type 3
 * still asks for icon 3.
 */
#include "store/TripVehicleShown.h"

#include "store/CatalogRecords.h"
#include "store/VehicleIconContainer.h"

TripVehicleShown tripVehicleShown(const std::shared_ptr<VehicleData>& vehicle) {
    const int type = vehicle ? static_cast<int>(vehicle->vehicle_icon_index_.value_or(0)) : 0;
    return {vehicle && !vehicle->name_.empty() ? vehicle->name_ : "My Car",
            VehicleIconContainer::sharedInstance().getFrontImageFrom(type)};
}
