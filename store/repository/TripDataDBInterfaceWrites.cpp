// The writing side of the trip repository: save, update, remove and their steps.
#include <optional>

#include "account/services/MileageUsageData.h"
#include "account/services/ZVFIRUserProfileCallbacks.h"
#include "platform/foundation/SystemLog.h"
#include "shell/media/ImageUtils.h"
#include "store/AppCentral.h"
#include "store/LinkRelations.h"
#include "store/repository/LiveStepRows.h"
#include "store/repository/RecordedTripEdits.h"
#include "store/repository/TripDataDBInterface.h"
#include "store/tables/AutoTrackingTable.h"
#include "store/tables/ExpenseDataTable.h"
#include "store/tables/LiveTripTable.h"
#include "store/tables/PlaceDataTable.h"
#include "store/tables/TripDataTable.h"
#include "store/tables/TripMerchantRelationTable.h"
#include "store/tables/TripRouteDataTable.h"
#include "store/tables/TripVehicleRelationTable.h"
#include "store/tables/VehicleDataTable.h"
#include "tracking/rates/TripDistanceCalculator.h"

namespace {
bool hasTrip(const std::shared_ptr<TripDataEx>& tripDataEx) { return tripDataEx && tripDataEx->tData_; }

// The trip's identifier; "" (which matches no row) for an aggregate without a trip.
std::string tripIdOf(const std::shared_ptr<TripDataEx>& tripDataEx) {
    return hasTrip(tripDataEx) ? tripDataEx->tData_->t_id_ : std::string();
}

// The place row the identifier names is rewritten, else the place is stored as
// a new one and the identifier takes the new place's (empty without a place).
// A place made afresh for a trip that already has one (the destination named
// when a recorded trip completes) takes over the trip's row: written by its own
// empty identifier it would reach no row, and its name and address would be lost.
void storePlace(std::string& placeId, const std::shared_ptr<PlaceData>& place) {
    if (PlaceDataTable().isExist(placeId)) {
        if (place && place->p_id_.empty()) place->p_id_ = placeId;
        PlaceDataTable().update(place);
        return;
    }
    auto inserted = PlaceDataTable().insert(place);
    placeId = inserted ? inserted->p_id_ : std::string();
}

// The summary the live-trip rows move on to: the one given (the trip's, just
// made) or the trip's own.
std::shared_ptr<MainViewData> liveSummary(const std::shared_ptr<TripDataEx>& tripDataEx,
                                          const std::shared_ptr<const MainViewData>& given = nullptr) {
    auto summary = given ? std::make_shared<MainViewData>(*given) : TripDistanceCalculator::calculate(tripDataEx);
    // The live distance, which may run ahead of the stored trip's.
    if (summary) summary->meters_ = Decimal::fromDouble(AppCentral::instance().getMeters());
    return summary;
}

void deleteReceiptOf(const ExpenseData& expense) {
    // A photo that cannot be deleted does not hold up the expense's removal.
    if (!expense.imageReceiptName_.empty())
        ImageUtils::removeImageFromDirectory(ImageUtils::kReceiptDirectory, expense.imageReceiptName_);
}
}  // namespace

bool TripDataDBInterface::save(const std::shared_ptr<TripDataEx>& tripDataEx) {
    if (!hasTrip(tripDataEx)) return false;
    // All rows of the new trip in one transaction: stored whole or not at all.
    std::optional<StoreBatch> batch(std::in_place);
    updateOriginDestinationForTrip(tripDataEx);
    if (!TripDataTable().insert(tripDataEx->tData_)) {
        // Without its row nothing else may be stored, not even the places
        // already written: they would belong to no trip.
        SystemLog::write("Trip not saved: no trip row could be made");
        batch->rollback();
        return false;
    }
    const std::string& tripId = tripDataEx->tData_->t_id_;
    if (tripDataEx->tRouteData_) tripDataEx->tRouteData_->t_id_ = tripId;

    auto tracking = std::make_shared<AutoTrackingData>();
    tracking->t_id_ = tripId;
    tracking->is_on_ = false;
    AutoTrackingTable().insert(tracking);

    insertMainViewData(tripDataEx);
    updateExpenseListForTrip(tripDataEx);
    updateMerchantListForTrip(tripDataEx);
    updateVehicleRelation(tripDataEx);
    batch.reset();
    countMileageTypeInProfile(tripDataEx->tData_);
    return true;
}

void TripDataDBInterface::countMileageTypeInProfile(const std::shared_ptr<TripData>& trip) {
    // The type is read when the profile arrives, so a classification made in
    // the meantime is the one counted. With nobody signed in nothing arrives.
    auto usage = std::make_shared<MileageUsageData>();
    ZVFIRUserProfileCallbacks::instance().getUserRecordWithCompletion(
        [usage, trip](bool, std::shared_ptr<UserProfileData>) { usage->updateUserTypeCount(trip->mileageRate_); });
}

void TripDataDBInterface::update(const std::shared_ptr<TripDataEx>& tripDataEx) {
    if (!hasTrip(tripDataEx)) return;
    // A trip that is not stored (deleted, or left behind by a restore) gets no
    // places, links or live rows: they would belong to no trip.
    if (!TripDataTable().get(tripDataEx->tData_->t_id_)) {
        SystemLog::write("Trip not updated: it is not stored");
        return;
    }
    // One transaction; each step writes only the columns and rows that changed.
    StoreBatch batch;
    updateOriginDestinationForTrip(tripDataEx);
    TripDataTable().update(tripDataEx->tData_);
    updateMainViewData(tripDataEx);
    updateExpenseListForTrip(tripDataEx);
    updateMerchantListForTrip(tripDataEx);
    updateVehicleRelation(tripDataEx);
    takeEditIntoRecordedTrip(tripDataEx);
}

void TripDataDBInterface::updateLiveStep(const std::shared_ptr<TripDataEx>& tripDataEx,
                                         const std::shared_ptr<const MainViewData>& summary) {
    if (!hasTrip(tripDataEx)) return;
    StoreBatch batch;
    TripData& trip = *tripDataEx->tData_;
    if (!liveRows_->trip(trip.t_id_)) {
        SystemLog::write("Trip not updated: it is not stored");
        return;
    }
    storeLiveDestination(tripDataEx);
    // Looked up again: storing the destination may have made a new place.
    if (auto row = liveRows_->trip(trip.t_id_)) TripDataTable::writeDistance(*row, trip);
    updateVehicleData(tripDataEx->vehicleData_);
    moveLiveRowsOn(tripDataEx, summary);
}

// storePlace's rule, through the kept row when the destination is stored
// under its own identifier (every step after the first).
void TripDataDBInterface::storeLiveDestination(const std::shared_ptr<TripDataEx>& tripDataEx) {
    TripData& trip = *tripDataEx->tData_;
    const auto& place = tripDataEx->destinationPlaceData_;
    auto row = trip.dest_id_.empty() ? nullptr : liveRows_->place(trip.dest_id_);
    if (!row || !place) {
        storePlace(trip.dest_id_, place);
        return;
    }
    if (place->p_id_.empty()) place->p_id_ = trip.dest_id_;
    if (place->p_id_ == trip.dest_id_)
        PlaceDataTable::write(*row, *place);
    else
        PlaceDataTable().update(place);
}

// updateMainViewData's move, on the kept live-trip rows.
void TripDataDBInterface::moveLiveRowsOn(const std::shared_ptr<TripDataEx>& tripDataEx,
                                         const std::shared_ptr<const MainViewData>& given) {
    auto summary = liveSummary(tripDataEx, given);
    if (!summary) return;
    LiveTripTable::moveOn(liveRows_->live(summary->t_id_, "first").get(), liveRows_->live(summary->t_id_, "second").get(),
                          *summary);
}

void TripDataDBInterface::remove(const std::shared_ptr<TripDataEx>& tripDataEx) {
    if (!tripDataEx) return;
    StoreBatch batch;
    removeExpenseList(tripDataEx);
    removeTripRouteData(tripDataEx);
    removeOriginDestination(tripDataEx);
    removeMerchantList(tripDataEx);
    removeVehicleRelation(tripDataEx);
    removeTrackingRows(tripDataEx);
    // The trip row goes last, so an interrupted removal leaves a trip that can
    // be removed again rather than rows that belong to nothing.
    TripDataTable().remove(tripIdOf(tripDataEx));
}

void TripDataDBInterface::updateVehicleData(const std::shared_ptr<VehicleData>& vehicle) {
    if (vehicle) VehicleDataTable().update(vehicle);
}

void TripDataDBInterface::fixStatusTypeForAllTrips() {
    for (const auto& trip : TripDataTable().getAll()) {
        trip->statusType_ = "Completed";
        TripDataTable().update(trip);
    }
}

void TripDataDBInterface::updateOriginDestinationForTrip(const std::shared_ptr<TripDataEx>& tripDataEx) {
    if (!hasTrip(tripDataEx)) return;
    TripData& trip = *tripDataEx->tData_;
    storePlace(trip.origin_id_, tripDataEx->originPlaceData_);
    storePlace(trip.dest_id_, tripDataEx->destinationPlaceData_);
}

void TripDataDBInterface::updateExpenseListForTrip(const std::shared_ptr<TripDataEx>& tripDataEx) {
    if (!hasTrip(tripDataEx) || !tripDataEx->consolidatedExpenseList_) return;
    ConsolidatedExpenseList& pending = *tripDataEx->consolidatedExpenseList_;
    for (const auto& expense : pending.insertExpenseList_) {
        if (!expense) continue;
        expense->trip_id_ = tripDataEx->tData_->t_id_;
        ExpenseDataTable().insert(expense);
    }
    pending.insertExpenseList_.clear();
    for (const auto& expense : pending.updateExpenseList_) {
        if (!expense) continue;
        // A receipt the user deleted or replaced in the edit goes only now that the edit is stored.
        auto stored = ExpenseDataTable().get(expense->e_id_, expense->trip_id_);
        if (ExpenseDataTable().update(expense) && stored && stored->imageReceiptName_ != expense->imageReceiptName_)
            deleteReceiptOf(*stored);
    }
    pending.updateExpenseList_.clear();
    for (const auto& expense : pending.removeExpenseList_) {
        if (!expense) continue;
        deleteReceiptOf(*expense);
        ExpenseDataTable().remove(expense);
    }
    pending.removeExpenseList_.clear();
}

void TripDataDBInterface::updateMerchantListForTrip(const std::shared_ptr<TripDataEx>& tripDataEx) {
    if (!hasTrip(tripDataEx) || !tripDataEx->consolidatedMerchantList_) return;
    ConsolidatedMerchantList& pending = *tripDataEx->consolidatedMerchantList_;
    auto linkTo = [&](const MerchantData& merchant) {
        auto link = std::make_shared<TripMerchantRelation>();
        link->t_id_ = tripDataEx->tData_->t_id_;
        link->m_id_ = merchant.m_id_;
        return link;
    };
    for (const auto& merchant : pending.insertMerchantList_) {
        if (!merchant) continue;
        auto link = linkTo(*merchant);
        if (!TripMerchantRelationTable().isExist(link)) TripMerchantRelationTable().insert(link);
    }
    pending.insertMerchantList_.clear();
    for (const auto& merchant : pending.removeMerchantList_)
        if (merchant) TripMerchantRelationTable().removeOne(linkTo(*merchant));
    pending.removeMerchantList_.clear();
    // Merchant edits are stored by the merchant editor itself; updateMerchantList_ stays as it is.
}

void TripDataDBInterface::updateVehicleRelation(const std::shared_ptr<TripDataEx>& tripDataEx) {
    if (!hasTrip(tripDataEx)) return;
    const std::string& tripId = tripDataEx->tData_->t_id_;
    updateVehicleData(tripDataEx->vehicleData_);
    auto link = TripVehicleRelationTable().get(tripId);
    // A link that already names the vehicle stays as it is.
    if (link && tripDataEx->vehicleData_ && link->v_id == tripDataEx->vehicleData_->v_id_ &&
        !link->v_id.empty())
        return;
    if (link) TripVehicleRelationTable().remove(tripId);
    if (tripDataEx->vehicleData_) {
        auto link = std::make_shared<TripVehicleRelation>();
        link->t_id = tripId;
        link->v_id = tripDataEx->vehicleData_->v_id_;
        TripVehicleRelationTable().insert(link);
    }
}

void TripDataDBInterface::insertMainViewData(const std::shared_ptr<TripDataEx>& tripDataEx) {
    auto summary = TripDistanceCalculator::calculate(tripDataEx);
    if (!summary) return;
    summary->type_ = "first";
    LiveTripTable().insert(summary);
    summary->type_ = "second";
    LiveTripTable().insert(summary);
}

void TripDataDBInterface::updateMainViewData(const std::shared_ptr<TripDataEx>& tripDataEx) {
    if (auto summary = liveSummary(tripDataEx)) LiveTripTable().updateMeters(summary);
}

void TripDataDBInterface::removeExpenseList(const std::shared_ptr<TripDataEx>& tripDataEx) {
    if (!tripDataEx) return;
    for (const auto& expense : tripDataEx->expenseDataList_) {
        if (!expense) continue;
        deleteReceiptOf(*expense);
        ExpenseDataTable().remove(expense);
    }
}

void TripDataDBInterface::removeTripRouteData(const std::shared_ptr<TripDataEx>& tripDataEx) {
    // Every point of the trip, whether or not the aggregate carries its route.
    auto route = std::make_shared<TripRouteData>();
    route->t_id_ = tripIdOf(tripDataEx);
    TripRouteDataTable().remove(route);
}

void TripDataDBInterface::removeOriginDestination(const std::shared_ptr<TripDataEx>& tripDataEx) {
    if (!hasTrip(tripDataEx)) return;
    PlaceDataTable().remove(tripDataEx->tData_->origin_id_);
    PlaceDataTable().remove(tripDataEx->tData_->dest_id_);
}

void TripDataDBInterface::removeMerchantList(const std::shared_ptr<TripDataEx>& tripDataEx) {
    TripMerchantRelationTable().remove(tripIdOf(tripDataEx));
}

void TripDataDBInterface::removeVehicleRelation(const std::shared_ptr<TripDataEx>& tripDataEx) {
    TripVehicleRelationTable().remove(tripIdOf(tripDataEx));
}

void TripDataDBInterface::removeTrackingRows(const std::shared_ptr<TripDataEx>& tripDataEx) {
    const std::string tripId = tripIdOf(tripDataEx);
    if (tripId.empty()) return;
    AutoTrackingTable tracking;
    if (auto row = tracking.get(tripId)) tracking.remove(row);
    for (const char* type : {"first", "second"}) {
        auto summary = std::make_shared<MainViewData>();
        summary->t_id_ = tripId;
        summary->type_ = type;
        LiveTripTable().remove(summary);
    }
}
