/*
 * Copies the user's side of an edited trip into the automatically tracked trip in memory, when
 * both carry the same identifier.
 */
#include "store/repository/RecordedTripEdits.h"

#include "store/AppCentral.h"
#include "store/TripData.h"
#include "store/TripDataEx.h"

void takeEditIntoRecordedTrip(const std::shared_ptr<TripDataEx>& edited) {
    auto recorded = AppCentral::instance().getAutoTrackedTrip();
    if (!edited || !edited->tData_ || !recorded || recorded == edited || !recorded->tData_) return;
    // Two trips without identifiers would compare equal, so an empty one is turned away first.
    if (recorded->tData_->t_id_.empty() || recorded->tData_->t_id_ != edited->tData_->t_id_) return;
    TripData& to = *recorded->tData_;
    const TripData& from = *edited->tData_;
    to.tripName_ = from.tripName_;
    to.mileageRate_ = from.mileageRate_;
    to.notes_ = from.notes_;
    to.totalExpense_ = from.totalExpense_;
    to.startDate_ = from.startDate_;
    to.startOdometer_ = from.startOdometer_;
    // Pointers are copied from here on, so both trips then share these objects.
    recorded->originPlaceData_ = edited->originPlaceData_;
    recorded->vehicleData_ = edited->vehicleData_;
    recorded->expenseDataList_ = edited->expenseDataList_;
    recorded->merchantDataList_ = edited->merchantDataList_;
}
