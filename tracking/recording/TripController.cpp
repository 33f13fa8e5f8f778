/*
 * Carries a recorded trip from its first point to its stored end. createTrip saves the trip and
 * asks for the origin's address, and originArrived then makes it the recorded trip in AppCentral.
 * completeTrip asks for the destination's address and passes the trip to classifyMileageType,
 * which either deletes it or has it classified, stored and announced. The two address answers can
 * overlap, so pending_ and the takenOver flag of its Creation decide which of them may still touch
 * the trip. Callbacks capture a shared pointer to the controller, so it lives until they have run.
 */
#include "tracking/recording/TripController.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/SystemLog.h"
#include "shell/notifications/AppNotificationSettings.h"
#include "store/AppCentral.h"
#include "store/AppSettingManager.h"
#include "store/ZVCurrencyList.h"
#include "store/ZVMetricConvertor.h"
#include "store/repository/TripDataDBInterface.h"
#include "store/tables/VehicleDataTable.h"
#include "tracking/classifier/AutoClassifier.h"
#include "tracking/location/TrackingNotifications.h"
#include "tracking/location/TrackingParameters.h"
#include "tracking/recording/TripRemoval.h"
#include "tracking/rates/MileageRateProcess.h"
#include "trips/services/MapController.h"

namespace {
void post(const std::string& name) { NSNotificationCenter::defaultCenter().postNotificationName(name); }

// A double that has no decimal form becomes zero instead of stopping the trip's processing.
Decimal decimalOf(double value) { return Decimal::fromDouble(value).value_or(Decimal()); }

double doubleOf(const OptDecimal& value) { return value ? value->doubleValue() : 0.0; }

// A place with the point's position and no name or address yet.
std::shared_ptr<PlaceData> placeAt(double latitude, double longitude) {
    // The position is kept twice: the coordinate goes to the geocoder, while classifyMileageType
    // later reads the decimals.
    auto place = std::make_shared<PlaceData>();
    place->latitude_ = decimalOf(latitude);
    place->longitude_ = decimalOf(longitude);
    place->coordinate_ = CLLocationCoordinate2DMake(latitude, longitude);
    return place;
}

// Two objects can stand for one stored trip, so equal ids count as the same trip. Empty ids never
// match, or two trips without an id would be taken for one.
bool sameTrip(const std::shared_ptr<TripDataEx>& a, const std::shared_ptr<TripDataEx>& b) {
    if (a == b) return true;
    return a && b && a->tData_ && b->tData_ && !a->tData_->t_id_.empty() && a->tData_->t_id_ == b->tData_->t_id_;
}
}  // namespace

TripController::TripController()
    : tripDBInterface_(std::make_shared<TripDataDBInterface>()), auto_classifier_(std::make_shared<AutoClassifier>()) {}

// The constructor is private, so std::make_shared cannot reach it. The shared pointer is required
// because the methods call shared_from_this.
std::shared_ptr<TripController> TripController::create() { return std::shared_ptr<TripController>(new TripController()); }

std::shared_ptr<TripDataEx> TripController::pendingTrip() const { return pending_ ? pending_->trip : nullptr; }

void TripController::createTrip(const std::shared_ptr<ZVLocation>& start, TripCompletion completion) {
    if (!start) {
        SystemLog::write("createTrip: no start point, no trip created");
        return;
    }
    auto vehicle = VehicleDataTable().get(AppSettingManager::getDefaultVehicle());
    // No default vehicle, or one without a reading, starts the trip at zero. Start and end
    // odometer are equal until a distance is known.
    Decimal odometer = vehicle && vehicle->odometer_ ? *vehicle->odometer_ : Decimal();

    auto data = std::make_shared<TripData>();
    data->mileageRate_ = AppSettingManager::getDefaultMileageaType();
    data->startDate_ = start->date_;
    data->startOdometer_ = odometer;
    data->endOdometer_ = odometer;
    data->meters_ = Decimal();
    data->trip_type_ = "AutomaticTrip";
    data->statusType_ = "Inprogress";

    auto trip = std::make_shared<TripDataEx>();
    trip->tData_ = data;
    trip->vehicleData_ = vehicle;

    auto creation = std::make_shared<Creation>();
    creation->trip = trip;
    creation->origin = placeAt(start->latitude_, start->longitude_);

    tripDBInterface_->save(trip);
    // Set before the geocoder is asked, so pendingTrip can offer the trip while the answer is
    // awaited. A later createTrip replaces it, but the earlier callback still holds its own
    // Creation.
    pending_ = creation;
    // The geocoder answers exactly once, also on failure or time-out (empty texts), so the road always goes on.
    MapController().reverseAddress(creation->origin->coordinate_,
                                   [self = shared_from_this(), creation, completion = std::move(completion)](
                                       std::string name, std::string address, auto) {
                                       self->originArrived(creation, name, address, completion);
                                   });
    post(kNewTripNotification);
}

void TripController::originArrived(const std::shared_ptr<Creation>& creation, const std::string& name,
                                   const std::string& address, const TripCompletion& completion) {
    // Cleared only when it is still this creation; an answer for an older trip must not drop a
    // newer pending one.
    if (pending_ == creation) pending_.reset();
    creation->origin->name_ = name;
    creation->origin->address_ = address;
    if (!creation->takenOver) {
        auto trip = creation->trip;
        trip->originPlaceData_ = creation->origin;
        // The trip becomes the recorded one before the notification, so observers that ask
        // AppCentral for it find it with its origin named.
        AppCentral::instance().setAutoTrackedTrip(trip);
        tripDBInterface_->update(trip);
        post(kUpdateTripNotification);
        if (completion) completion(trip);
        return;
    }
    // The trip was completed before its origin was named: it is not recorded
    // again and the caller is not told. While its completion is still under way
    // the trip holds this very place and stores the texts itself; once it is
    // stored, only the origin's texts go into the stored copy; a deleted trip is left alone.
    const std::string& tripId = creation->trip->tData_->t_id_;
    auto stored = tripId.empty() ? nullptr : tripDBInterface_->get(tripId);
    // Matching, non-empty place ids show that the stored origin is the place this creation made.
    // Without the empty check, two places without an id would pass as the same one.
    if (!stored || !stored->originPlaceData_ || creation->origin->p_id_.empty() ||
        stored->originPlaceData_->p_id_ != creation->origin->p_id_)
        return;
    stored->originPlaceData_->name_ = name;
    stored->originPlaceData_->address_ = address;
    tripDBInterface_->update(stored);
    post(kUpdateTripNotification);
}

void TripController::addInitialLocation(double meters) {
    auto trip = AppCentral::instance().getAutoTrackedTrip();
    if (!trip || !trip->tData_) {
        SystemLog::write("addInitialLocation: no trip is being recorded");
        return;
    }
    TripData& data = *trip->tData_;
    // Counted from the start odometer, not from the previous end, so repeated calls replace each
    // other. With a start of 100, calls worth 2 and then 3 units leave 103, not 105; the caller
    // has to pass the whole distance so far.
    data.endOdometer_ = data.startOdometer_.value_or(Decimal()) + decimalOf(ZVMetricConvertor::getMetersConverted(meters));
    if (trip->vehicleData_) trip->vehicleData_->odometer_ = data.endOdometer_;
    tripDBInterface_->update(trip);
}

// The flag is set on the shared Creation before pending_ lets go of it, so the waiting origin
// callback still sees it. The origin goes to the trip passed in, which may be another object with
// the same id, and does not replace an origin that trip already has.
void TripController::takeOverPendingTrip(const std::shared_ptr<TripDataEx>& trip) {
    if (!pending_ || !sameTrip(pending_->trip, trip)) return;
    pending_->takenOver = true;
    if (!trip->originPlaceData_) trip->originPlaceData_ = pending_->origin;
    pending_.reset();
}

void TripController::completeTrip(const std::shared_ptr<ZVLocation>& end, const std::shared_ptr<TripDataEx>& trip,
                                  TripCompletion completion) {
    if (!trip || !trip->tData_) {
        SystemLog::write("completeTrip: no trip to complete");
        return;
    }
    // Has to come before the destination is looked up. Otherwise an origin answer arriving in
    // between would make this ending trip the recorded one again.
    takeOverPendingTrip(trip);
    // Without an end point the trip still ends, now and without a position.
    auto point = end;
    if (!point) {
        SystemLog::write("completeTrip: no end point, the trip ends now");
        point = std::make_shared<ZVLocation>();
        point->date_ = NSDate::date();
    }
    // These changes are in memory only; storeKeptTrip writes them later. Until then the stored
    // trip keeps its old status, so a process that ends in between leaves it for
    // InterruptedTripRecovery to pick up.
    trip->tData_->endDate_ = point->date_;
    trip->tData_->statusType_ = "Completed";
    auto destination = placeAt(point->latitude_, point->longitude_);
    MapController().reverseAddress(
        destination->coordinate_, [self = shared_from_this(), trip, point, destination,
                                   completion = std::move(completion)](std::string name, std::string address, auto) {
            destination->name_ = name;
            destination->address_ = address;
            trip->destinationPlaceData_ = destination;
            // The destination is set first because storing the trip happens inside this call. For
            // a deleted trip the inner callback is not run, so the caller hears nothing.
            self->classifyMileageType(trip, point, [trip, completion](bool) {
                if (completion) completion(trip);
            });
        });
}

void TripController::classifyMileageType(const std::shared_ptr<TripDataEx>& trip,
                                         const std::shared_ptr<ZVLocation>& end,
                                         std::function<void(bool)> completion) {
    if (!trip || !trip->tData_) return;
    // The limit itself counts as too short: with a deletion distance of 500, a trip of 500 metres
    // is deleted and one of 501 is kept. A missing distance counts as 0.
    if (doubleOf(trip->tData_->meters_) <= TrackingParameters::instance()->deleteTripDistance()) {
        removeTripFromDB(trip);
        return;
    }
    ZVLocationPair pair;
    pair.src_ = std::make_shared<ZVLocation>();
    // Without an origin the source point keeps the coordinates a new ZVLocation has.
    if (trip->originPlaceData_) {
        pair.src_->latitude_ = doubleOf(trip->originPlaceData_->latitude_);
        pair.src_->longitude_ = doubleOf(trip->originPlaceData_->longitude_);
    }
    pair.src_->date_ = trip->tData_->startDate_;
    pair.dest_ = end;
    auto_classifier_->classify(trip->tData_->t_id_, pair,
                               [self = shared_from_this(), trip, completion = std::move(completion)](
                                   const MileagePurposeData& result) {
                                   // Storing comes before announcing, because the notice works out
                                   // the deduction from the mileage type that storeKeptTrip sets.
                                   self->storeKeptTrip(trip, result);
                                   self->completeNotification(trip);
                                   if (completion) completion(true);
                               });
}

void TripController::storeKeptTrip(const std::shared_ptr<TripDataEx>& trip, const MileagePurposeData& result) {
    TripData& data = *trip->tData_;
    data.mileageRate_ = result.mileage_;
    // A result without a purpose clears the trip's name.
    data.tripName_ = result.purpose_.value_or(std::string());
    // The odometer moves by the whole distance, in the user's unit, and the
    // vehicle's follows; the vehicle is read afresh so edits made during the
    // trip are kept.
    data.endOdometer_ = data.startOdometer_.value_or(Decimal()) +
                        decimalOf(ZVMetricConvertor::getMetersConverted(doubleOf(data.meters_)));
    if (trip->vehicleData_) {
        auto vehicle = VehicleDataTable().get(trip->vehicleData_->v_id_);
        // When the vehicle is no longer found, the copy the trip already holds is kept and takes
        // the new reading.
        if (vehicle) trip->vehicleData_ = vehicle;
        trip->vehicleData_->odometer_ = data.endOdometer_;
    }
    tripDBInterface_->update(trip);
}

void TripController::removeTripFromDB(const std::shared_ptr<TripDataEx>& trip) {
    AppCentral::instance().setAutoTrackedTrip(nullptr);
    removeTripShowingTheLatest(*tripDBInterface_, trip);
}

void TripController::completeNotification(const std::shared_ptr<TripDataEx>& trip) {
    if (!trip || !trip->tData_) return;
    const TripData& data = *trip->tData_;
    double meters = doubleOf(data.meters_);
    double distance = ZVMetricConvertor::getMetersConverted(meters);
    // The distance shown is in the user's unit, but the deduction is worked out from miles
    // whatever that unit is. The start date goes along because the rates depend on the date.
    double deduction =
        MileageRateProcess::calculateDeductionFrom(ZVMetricConvertor::getMiles(meters), data.mileageRate_, data.startDate_);
    // A currency without a record shows no symbol rather than a placeholder.
    const std::string symbol = ZVCurrencyList::currentCurrencySymbol();
    // On a desktop a notice is clicked, which brings the window forward.
    AppNotificationSettings::instance().scheduleLocalNotification(
        stringWithFormat("%0.1f %@ trip completed. Estimated deduction %@ %0.2f. Click to open.", distance,
                         ZVMetricConvertor::unitText(), symbol, deduction));
    post(kUpdateTripNotification);
    post(kCompleteTripNotification);
}

void TripController::convertToPlaceData(const std::shared_ptr<CLLocation>& location,
                                        std::function<void(const std::shared_ptr<PlaceData>&)> completion) {
    if (!location) {
        SystemLog::write("convertToPlaceData: no location");
        if (completion) completion(nullptr);
        return;
    }
    // The place reaches the caller only after the geocoder has answered. If the lookup failed, it
    // still arrives, with its position and empty texts.
    auto place = placeAt(location->coordinate().latitude, location->coordinate().longitude);
    MapController().reverseAddress(place->coordinate_, [place, completion = std::move(completion)](
                                                           std::string name, std::string address, auto) {
        place->name_ = name;
        place->address_ = address;
        if (completion) completion(place);
    });
}
