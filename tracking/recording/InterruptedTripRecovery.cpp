/*
 * Turns trips left "Inprogress" in the store into finished ones. Each stored trip that is not the
 * recorded one gets its route read back, and the route yields both its distance and its end point.
 * The trip then goes through TripController::completeTrip, the same road a normal stop takes,
 * which names the destination and keeps or deletes the trip. The distance has to be set before
 * that call, because the keep-or-delete choice and the end odometer are worked out from it.
 */
#include "tracking/recording/InterruptedTripRecovery.h"

#include "platform/foundation/Decimal.h"
#include "platform/foundation/StringFormat.h"
#include "platform/location/GreatCircle.h"
#include "store/AppCentral.h"
#include "store/LocationRecords.h"
#include "store/TripDataEx.h"
#include "store/logging/FileLogger.h"
#include "store/repository/TripDataDBInterface.h"
#include "tracking/recording/TripController.h"

namespace {
// Compared by id, since the trip read from the store need not be the same object as the recorded
// one.
bool isRecorded(const std::shared_ptr<TripDataEx>& trip) {
    auto recorded = AppCentral::instance().getAutoTrackedTrip();
    return recorded && recorded->tData_ && recorded->tData_->t_id_ == trip->tData_->t_id_;
}

// Metres along the points that have a position, in their stored order.
double routeMeters(const std::vector<std::shared_ptr<ZVLocation>>& points) {
    double meters = 0;
    std::shared_ptr<ZVLocation> previous;
    for (const auto& point : points) {
        // A null point is bridged, not counted as a break: for A, null, B the sum is the distance
        // from A to B. Fewer than two usable points give 0.
        if (ZVLocation::isNull(point)) continue;
        if (previous)
            meters += GreatCircle::distance({previous->latitude_, previous->longitude_},
                                            {point->latitude_, point->longitude_});
        previous = point;
    }
    return meters;
}

// Searches from the back, so null points at the end of the route are passed over.
std::shared_ptr<ZVLocation> lastPoint(const std::vector<std::shared_ptr<ZVLocation>>& points) {
    for (auto it = points.rbegin(); it != points.rend(); ++it)
        if (!ZVLocation::isNull(*it)) return *it;
    return nullptr;
}
}  // namespace

std::size_t InterruptedTripRecovery::completeInterruptedTrips() {
    auto repository = std::make_shared<TripDataDBInterface>();
    std::size_t taken = 0;
    for (const auto& trip : repository->getAll()) {
        if (!trip || !trip->tData_ || trip->tData_->statusType_ != "Inprogress" || isRecorded(trip)) continue;
        auto route = repository->getTripRouteData(trip->tData_->t_id_);
        const auto points = route ? route->locations_ : std::vector<std::shared_ptr<ZVLocation>>{};
        auto end = lastPoint(points);
        // A last point without a time would leave the trip without an end date, so it takes the
        // start date.
        if (end && !end->date_) end->date_ = trip->tData_->startDate_;
        // With no point at all the trip ends where it began, so it is deleted as too short.
        if (!end) {
            end = std::make_shared<ZVLocation>();
            end->date_ = trip->tData_->startDate_;
        }
        trip->tData_->meters_ = Decimal::fromDouble(routeMeters(points)).value_or(Decimal());
        FileLogger::instance().writeToTextFileWithText(
            stringWithFormat("Completing interrupted trip %@", trip->tData_->t_id_));
        // The controller needs no owner here: the callbacks it hands out hold it until the
        // completion is done.
        TripController::create()->completeTrip(end, trip, nullptr);
        ++taken;
    }
    return taken;
}
