/*
 * Serves the vehicle icons and names from one shared object, whose constructor also files each
 * icon under its type number written as text.
 */
#include "store/VehicleIconContainer.h"

#include "platform/foundation/StringFormat.h"

VehicleIconContainer& VehicleIconContainer::sharedInstance() {
    static VehicleIconContainer container;
    return container;
}

VehicleIconContainer::VehicleIconContainer()
    : vehicleFrontIconArr_{"h_sedan", "h_hatchback", "h_two_door", "h_pickup_truck", "h_utility_truck",
                           "h_convertible"},
      VehicleIconNameArr_{"Sedan", "Hatchback", "2 door", "Pickup truck", "Utility truck", "Convertible"} {
    // Types count from 1 and positions from 0, so "h_sedan" at position 0 goes under "1" and
    // "h_convertible" under "6".
    for (std::size_t i = 0; i < vehicleFrontIconArr_.size(); ++i)
        frontIconImgDic_[stringWithFormat("%d", i + 1)] = vehicleFrontIconArr_[i];
}

std::optional<std::string> VehicleIconContainer::getFrontImageFrom(int index) const {
    auto found = frontIconImgDic_.find(stringWithFormat("%d", index == 0 ? 1 : index));
    if (found == frontIconImgDic_.end()) return std::nullopt;
    return found->second;
}
