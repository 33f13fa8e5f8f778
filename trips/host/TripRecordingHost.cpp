/*
 * Keeps the trip being recorded in step with the trackers, the store and the rest of the app.
 * create makes the host and load wires up the trackers, which call back through the two delegate
 * interfaces. A started trip goes into AppCentral as the auto-tracked trip, and each distance step
 * then changes that same shared object and stores it. Completion takes the trip out again, after
 * which further steps are ignored. updateCurrentTrip reads the latest trip back from the store
 * whenever trips begin or end.
 */
#include "trips/host/TripRecordingHost.h"

#include <map>
#include <string>

#include "platform/cloud/FIRAnalytics.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "store/AppCentral.h"
#include "store/PlaceData.h"
#include "store/TableSupport.h"
#include "store/TripDataEx.h"
#include "store/ZVMetricConvertor.h"
#include "store/logging/FileLogger.h"
#include "store/repository/TripDataDBInterface.h"
#include "tracking/detection/AutoDetector.h"
#include "tracking/detection/AutoTracker.h"
#include "tracking/location/LocationTracker.h"
#include "tracking/location/TrackingNotifications.h"
#include "tracking/recording/TripController.h"
#include "tracking/recording/TripUpdater.h"

namespace {
// One analytics event per completed trip, by its mileage type.
const std::map<std::string, std::string>& completedTripEvents() {
    // Built once, on first use. A mileage type not listed here logs no event.
    static const std::map<std::string, std::string> events = {
        {"Business", "autoTrip_business"},
        {"Personal", "autotTrip_personal"},
        {"Medical", "autoTrip_medical"},
        {"Charity", "autoTrip_charity"},
    };
    return events;
}

std::optional<Decimal> decimalOf(double value) { return Decimal::fromDouble(value); }
}  // namespace

std::shared_ptr<TripRecordingHost> TripRecordingHost::create() {
    // Uses new because the constructor is private and out of make_shared's reach. load has to wait
    // until a shared_ptr owns the host, since it calls shared_from_this, which does not work
    // inside the constructor.
    std::shared_ptr<TripRecordingHost> host(new TripRecordingHost());
    host->load();
    return host;
}

TripRecordingHost::~TripRecordingHost() { NSNotificationCenter::defaultCenter().removeObserver(this); }

void TripRecordingHost::load() {
    // The notification centre keeps these closures, so they hold the host weakly; a strong pointer
    // would keep it alive and its destructor would never remove them.
    std::weak_ptr<TripRecordingHost> weakSelf = shared_from_this();
    auto& center = NSNotificationCenter::defaultCenter();
    center.addObserver(weak_from_this(), kNewTripNotification, [weakSelf](const NSNotification&) {
        if (auto self = weakSelf.lock()) self->updateCurrentTrip();
    });
    center.addObserver(weak_from_this(), kCompleteTripNotification, [weakSelf](const NSNotification&) {
        // A completed trip is read back in a later turn of the main loop, not inside the
        // notification itself; a new trip is read at once.
        dispatch_async_main([weakSelf] {
            if (auto self = weakSelf.lock()) self->updateCurrentTrip();
        });
    });

    // Made first: the detector is given it below, and updateCurrentTrip at the end reads through
    // it.
    tripDBInterface_ = std::make_shared<TripDataDBInterface>();
    tripCtrl_ = TripController::create();
    // The tracker and the detector each get a location tracker of their own.
    autoTrackLocation_ = LocationTracker::create();
    autoTracker_ = AutoTracker::initWith(autoTrackLocation_);
    // The host is a delegate of both kinds, so the cast picks the base that this tracker talks to.
    autoTracker_->setDelegate_(std::static_pointer_cast<AutoTrackingCoreDelegate>(shared_from_this()));
    autoDetectLocation_ = LocationTracker::create();
    autoDetector_ = AutoDetector::initWith(autoDetectLocation_);
    autoDetector_->setDelegate_(std::static_pointer_cast<AutoDetectorDelegate>(shared_from_this()));
    autoDetector_->setTripDataDBInterface(tripDBInterface_);
    autoDetector_->setTripController(tripCtrl_);
    // From now on the tick has a detector to start.
    AppCentral::instance().setAutoDetectorObj(autoDetector_);
    updateCurrentTrip();
}

// With no trip in the store, the default trip becomes null and the title is set from an empty
// string.
void TripRecordingHost::updateCurrentTrip() {
    tripDataEx_ = tripDBInterface_->getLastTrip();
    AppCentral::instance().setDefaultTripData(tripDataEx_);
    TripUpdater::instance().updateNavTabbarTitle(tripDataEx_ && tripDataEx_->tData_ ? tripDataEx_->tData_->tripName_
                                                                                      : std::string());
}

void TripRecordingHost::did_start_tripDataEx(const std::shared_ptr<TripDataEx>& trip,
                                             std::function<void(bool)> completion) {
    // The shared state is set before completion runs, so the caller's next step already finds the
    // trip in AppCentral. From here on updateDistance has a trip to extend.
    AppCentral::instance().setDefaultTripData(trip);
    AppCentral::instance().setAutoTrackedTrip(trip);
    tripDataEx_ = trip;
    if (trip && trip->tData_) TripUpdater::instance().updateNavTabbarTitle(trip->tData_->tripName_);
    if (completion) completion(true);
}

void TripRecordingHost::did_complete_trip(const std::shared_ptr<ZVLocation>&,
                                          std::function<void(const std::shared_ptr<TripDataEx>&)> completion) {
    // Fetched before it is cleared below; this pointer keeps the trip alive for the completion.
    // The end location passed in is not used.
    auto trip = AppCentral::instance().getAutoTrackedTrip();
    if (trip && trip->tData_) {
        auto event = completedTripEvents().find(trip->tData_->mileageRate_);
        if (event != completedTripEvents().end()) FIRAnalytics::logEventWithName(event->second);
    }
    std::weak_ptr<TripRecordingHost> weakSelf = shared_from_this();
    // When this runs, it replaces tripDataEx_ with the latest trip in the store.
    dispatch_async_main([weakSelf] {
        if (auto self = weakSelf.lock()) self->updateCurrentTrip();
    });
    tripDataEx_ = trip;
    // Ends the recording as far as this host is concerned: updateDistance returns early while
    // there is no auto-tracked trip.
    AppCentral::instance().setAutoTrackedTrip(nullptr);
    // The history refreshes its addresses at the next return to the foreground.
    AppCentral::instance().setIsAddressReloaded(true);
    if (completion) completion(trip);
}

void TripRecordingHost::did_update_distance(const std::shared_ptr<ZVDistance>& step) {
    if (step) updateDistance(*step);
}

// Nothing to do here: the trip's metres are set from the running total that comes with each step.
void TripRecordingHost::did_update_initial_distance(double) {}

void TripRecordingHost::didStartTracking(bool started) {
    FileLogger::instance().writeToTextFileWithText(started ? "TripRecordingHost -> tracking on"
                                                           : "TripRecordingHost -> tracking off");
}

void TripRecordingHost::didUpdateDistance(const std::shared_ptr<ZVDistance>& step) {
    if (step) updateDistance(*step);
}

void TripRecordingHost::didUpdateCompletedTrip() { updateCurrentTrip(); }

void TripRecordingHost::updateDistance(const ZVDistance& step) {
    auto trip = AppCentral::instance().getAutoTrackedTrip();
    // A step before the trip is recorded has nothing to extend.
    if (!trip || !trip->tData_ || trip->tData_->t_id_.empty()) return;
    auto& data = *trip->tData_;
    // Made on the first step and reused by later ones, so the destination moves along with the
    // vehicle.
    if (!trip->destinationPlaceData_) trip->destinationPlaceData_ = std::make_shared<PlaceData>();
    // The position is kept twice, as decimals and as a coordinate; both must be set together or
    // readers of one would see an older place than readers of the other.
    trip->destinationPlaceData_->latitude_ = decimalOf(step.latitude_);
    trip->destinationPlaceData_->longitude_ = decimalOf(step.longitude_);
    trip->destinationPlaceData_->coordinate_ = {step.latitude_, step.longitude_};
    data.endDate_ = step.date_;
    // Automatic trips had their end odometer set when recording began.
    if (data.trip_type_ == "ManualTrip") {
        // The step's own distance is added in the unit shown to the user. An end odometer of
        // 1000.0 and a step that converts to 0.3 give 1000.3, and the vehicle's odometer follows.
        // A missing end odometer counts as zero.
        auto added = decimalOf(ZVMetricConvertor::getMetersConverted(step.distance_));
        data.endOdometer_ = data.endOdometer_.value_or(Decimal()) + added.value_or(Decimal());
        if (trip->vehicleData_) trip->vehicleData_->odometer_ = data.endOdometer_;
    }
    // Replaced and not added to, because acc_distance_ is already the running total, in metres.
    // The odometer above grows by distance_ instead, so the two fields of a step must not be
    // swapped.
    data.meters_ = decimalOf(step.acc_distance_);
    tripDataEx_ = trip;
    {
        // Only what the step changed, with its route point, in one transaction:
        // it runs every 10 s for hours.
        StoreBatch batch;
        tripDBInterface_->updateLiveStep(trip);
        // The updater gets a copy of its own, as the step is known here just by reference.
        TripUpdater::instance().updateTripRoute(std::make_shared<ZVDistance>(step));
        TripUpdater::instance().writeToDB();
    }
    // Posted after the batch's scope has closed, so listeners that read the store find the whole
    // step.
    NSNotificationCenter::defaultCenter().postNotificationName(kUpdateTripNotification);
}
