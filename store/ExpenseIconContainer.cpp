/*
 * Maps one-based icon indexes to image file names through a dictionary built once from an ordered
 * list, so inserting a name anywhere but at the end shifts the indexes after it.
 */
#include "store/ExpenseIconContainer.h"

#include "platform/foundation/StringFormat.h"

ExpenseIconContainer& ExpenseIconContainer::sharedInstance() {
    static ExpenseIconContainer container;
    return container;
}

ExpenseIconContainer::ExpenseIconContainer()
    : iconsArr_{"toll.png", "gas.png", "bfast.png", "coffee.png",
                "lunch.png", "maintanance.png", "shopping.png", "e_battery.png",
                "e_fan.png", "e_gearbox.png", "e_headlight.png", "e_oil.png",
                "e_parking.png", "e_service.png", "e_suspension.png", "e_thermometer.png",
                "e_tire.png", "e_todo.png", "e_roadside_assistance.png", "e_rideshare.png",
                "e_license.png", "e_lease.png", "e_garage.png", "e_carwash.png",
                "e_carwash_bubble.png", "e_car_loan.png"} {
    for (std::size_t i = 0; i < iconsArr_.size(); ++i) iconsDic_[stringWithFormat("%d", i + 1)] = iconsArr_[i];
}

std::optional<std::string> ExpenseIconContainer::getImageFrom(int index) const {
    // Index 0 reads as 1 and gives "toll.png"; 25 gives "e_carwash_bubble.png". A negative index
    // or one above 26 gives nothing.
    auto found = iconsDic_.find(stringWithFormat("%d", index == 0 ? 1 : index));
    if (found == iconsDic_.end()) return std::nullopt;
    return found->second;
}
