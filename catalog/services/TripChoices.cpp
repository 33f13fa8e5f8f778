/*
 * Applies a picker's answer to a trip. The functions for an edited trip change the object in
 * memory and leave storing it to the caller, while those for a listed or stored trip also write to
 * the store. The default vehicle or mileage type is set at once in either case, and nothing here
 * puts the old one back if the edit is given up.
 */
#include "catalog/services/TripChoices.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "store/AppCentral.h"
#include "store/AppSettingManager.h"
#include "store/TripData.h"
#include "store/repository/TripDataDBInterface.h"
#include "store/tables/VehicleDataTable.h"
#include "tracking/location/TrackingNotifications.h"

namespace TripChoices {

void takeVehicleForEditedTrip(TripDataEx& trip, const std::shared_ptr<VehicleData>& vehicle) {
    if (!vehicle) return;
    AppSettingManager::setDefaultVehicle(vehicle->v_id_);
    trip.vehicleData_ = vehicle;
    if (trip.tData_) {
        // Both readings start equal: an odometer at 12000 gives a trip from 12000 to 12000.
        trip.tData_->startOdometer_ = vehicle->odometer_;
        trip.tData_->endOdometer_ = vehicle->odometer_;
    }
}

void takeVehicleForListedTrip(const std::shared_ptr<TripDataEx>& trip, const std::shared_ptr<VehicleData>& vehicle) {
    if (!trip || !vehicle) return;
    AppSettingManager::setDefaultVehicle(vehicle->v_id_);
    trip->vehicleData_ = vehicle;
    VehicleDataTable().update(vehicle);
    // Only the trip being recorded shares its vehicle with the recorder; a
    // status left "Inprogress" by an earlier run says nothing about which.
    auto tracked = AppCentral::instance().getAutoTrackedTrip();
    // Compared by identifier, as the list may hold another object for the same trip.
    if (tracked && tracked->tData_ && trip->tData_ && tracked->tData_->t_id_ == trip->tData_->t_id_)
        tracked->vehicleData_ = vehicle;
    TripDataDBInterface().updateVehicleRelation(trip);
}

void takeMileageTypeForEditedTrip(TripDataEx& trip, const std::string& type, const std::string& purpose) {
    AppSettingManager::setDefaultMileageType(type);
    // The default above is set even for a trip without data.
    if (!trip.tData_) return;
    trip.tData_->mileageRate_ = type;
    trip.tData_->tripName_ = purpose;
}

void takeMileageTypeForStoredTrip(const std::shared_ptr<TripDataEx>& trip, const std::string& type,
                                  const std::string& purpose) {
    if (!trip) return;
    takeMileageTypeForEditedTrip(*trip, type, purpose);
    // Stored before the notification, so an observer that reads the store finds the new type.
    TripDataDBInterface().update(trip);
    NSNotificationCenter::defaultCenter().postNotificationName(kUpdateTripNotification, nullptr);
}

// The total is taken as given, not summed here, so it must belong to the same list.
void takeExpenses(TripDataEx& trip, const ExpenseList& expenses, const Decimal& total,
                  const std::shared_ptr<ConsolidatedExpenseList>& pending) {
    trip.expenseDataList_ = expenses;
    if (trip.tData_) trip.tData_->totalExpense_ = total;
    trip.consolidatedExpenseList_ = pending;
}

void takeMerchants(TripDataEx& trip, const MerchantList& merchants,
                   const std::shared_ptr<ConsolidatedMerchantList>& pending) {
    trip.merchantDataList_ = merchants;
    trip.consolidatedMerchantList_ = pending;
}

}  // namespace TripChoices
