#pragma once
#include <memory>
#include <string>

#include "platform/foundation/Decimal.h"
#include "store/TripDataEx.h"

// What the trip screens do with the answers of the catalogue's pickers: the
// trip editor keeps them on the trip it edits (stored when it saves), the
// history list and the trip screen store them at once.
namespace TripChoices {

// The trip editor's vehicle: remembered as the default vehicle, taken as the
// trip's, and its odometer becomes the trip's start and end reading.
void takeVehicleForEditedTrip(TripDataEx& trip, const std::shared_ptr<VehicleData>& vehicle);
// A history row's vehicle: remembered as the default, written back, linked
// to the trip (and given to the recorded trip when the row's trip is that
// very trip).
void takeVehicleForListedTrip(const std::shared_ptr<TripDataEx>& trip, const std::shared_ptr<VehicleData>& vehicle);

// The trip editor's mileage type and purpose; the type becomes the default.
void takeMileageTypeForEditedTrip(TripDataEx& trip, const std::string& type, const std::string& purpose);
// A history row's or the trip screen's: the default type, the trip updated
// in the store, and kUpdateTripNotification posted.
void takeMileageTypeForStoredTrip(const std::shared_ptr<TripDataEx>& trip, const std::string& type,
                                  const std::string& purpose);

// The trip editor's expenses after the expense list's Done.
void takeExpenses(TripDataEx& trip, const ExpenseList& expenses, const Decimal& total,
                  const std::shared_ptr<ConsolidatedExpenseList>& pending);
// The trip editor's merchants after the merchant picker's Done.
void takeMerchants(TripDataEx& trip, const MerchantList& merchants,
                   const std::shared_ptr<ConsolidatedMerchantList>& pending);

}  // namespace TripChoices
