/*
 * Records one trip from the moment the user switches tracking on until the user or the stop check
 * ends it. Repeating timers pull distance steps, save the trip and ask the stop rule, while the
 * trip itself arrives through a callback of the trip controller. Until then tripRecorded_ holds
 * back step reports and live saves, and generation_ rejects an answer that belongs to an earlier
 * tracking. isAutoTrackOn_value_ has to change before the button is refreshed and before tracking
 * is started or ended, because those steps read it.
 */
#include "tracking/detection/AutoTracker.h"

#include <cstdlib>

#include "platform/cloud/FIRAnalytics.h"
#include "platform/foundation/DeviceInfoProvider.h"
#include "store/AppCentral.h"
#include "store/repository/TripDataDBInterface.h"
#include "tracking/classifier/AutoClassifier.h"
#include "tracking/detection/DetectionSwitch.h"
#include "tracking/detection/TrackingSupport.h"
#include "tracking/recording/TripController.h"
#include "tracking/recording/TripRemoval.h"
#include "tracking/recording/TripUpdater.h"

namespace {
// Saving runs apart from sampling: with pulls every 10 s, the step of second 10 is stored at 14
// and that of second 20 at 21, while the save at 28 finds no newer step.
constexpr double kSaveInterval = 7.0;
// Fixed, whatever the parameter sets say.
constexpr double kStopCheckInterval = 120.0;
// From this system version on, the button is hidden rather than only invisible.
constexpr double kHidingSystemVersion = 16;

void invalidate(const std::shared_ptr<NSTimer>& timer) {
    if (timer) timer->invalidate();
}
}  // namespace

// The constructor is private, so each tracker is made here; the other methods use the parameters,
// repository and controller set below without a null check. The shared pointer is also what
// shared_from_this() needs when the timers are made.
std::shared_ptr<AutoTracker> AutoTracker::initWith(std::shared_ptr<LocationTracker> tracker) {
    std::shared_ptr<AutoTracker> autoTracker(new AutoTracker());
    autoTracker->trackingParam_ = TrackingParameters::instance();
    autoTracker->tripDBInterface_ = std::make_shared<TripDataDBInterface>();
    autoTracker->tripCtrl_ = TripController::create();
    autoTracker->loc_cat_mapper_ = std::make_shared<AutoClassifier>();
    autoTracker->auto_loc_tracker_value_ = std::move(tracker);
    return autoTracker;
}

// The lock covers only the copying of the pointer; the caller's copy keeps the tracker alive even
// if the setter replaces it meanwhile.
std::shared_ptr<LocationTracker> AutoTracker::auto_loc_tracker_() const {
    std::lock_guard lock(trackerLock_);
    return auto_loc_tracker_value_;
}

void AutoTracker::setAuto_loc_tracker_(std::shared_ptr<LocationTracker> tracker) {
    std::lock_guard lock(trackerLock_);
    auto_loc_tracker_value_ = std::move(tracker);
}

void AutoTracker::setButtonImage() {
    if (autoTrackBarBtn_value_) autoTrackBarBtn_value_->setImageName(isAutoTrackOn_value_ ? kImageOn : kImageOff);
}

void AutoTracker::updateAutoTrackingButton() {
    if (!autoTrackBarBtn_value_) return;
    // A trip the user started keeps its stop button until it ends, even when
    // detection is switched on meanwhile.
    const bool unavailable = DetectionSwitch::isOn() && !isAutoTrackOn_value_;
    autoTrackBarBtn_value_->setEnabled(!unavailable);
    autoTrackBarBtn_value_->setTintColor(unavailable ? UIColor::clearColor() : nullptr);
    // strtod stops at a second dot, so "16.4.1" counts as 16.4 and the button is hidden; on "15.8"
    // the clear tint and the disabled state have to do.
    if (std::strtod(DeviceInfoProvider::current().systemVersion.c_str(), nullptr) >= kHidingSystemVersion)
        autoTrackBarBtn_value_->setHidden(unavailable);
    setButtonImage();
}

void AutoTracker::startAutoTrack(const std::shared_ptr<TripDataEx>& trip) {
    if (isAutoTrackOn_value_) {
        // Cleared first, since the refresh reads it: with detection on, the button becomes
        // unavailable at once.
        isAutoTrackOn_value_ = false;
        updateAutoTrackingButton();
        disableAutoTrack();
    } else {
        isAutoTrackOn_value_ = true;
        setButtonImage();
        enableAutoTrackWithTripDataEx(trip);
    }
}

void AutoTracker::enableAutoTrackWithTripDataEx(const std::shared_ptr<TripDataEx>&) {
    FIRAnalytics::logEventWithName("AutoTracker_startTrip");
    auto tracker = auto_loc_tracker_();
    tracker->startLocationTracking();
    // Taken before the trip is requested and captured by the callback, so the answer can be
    // matched to this tracking.
    const unsigned generation = ++generation_;
    tripRecorded_ = false;
    AppCentral::instance().setIsUserTrackingOn(true);

    locUpdateTimer_value_ =
        repeating(trackingParam_->samplingTime(), shared_from_this(), &AutoTracker::processCurrentLocation);
    // Pulls once without waiting a full interval; this step is not reported, because tripRecorded_
    // is still false.
    locUpdateTimer_value_->fire();
    updateAutoTripDataTimer_value_ = repeating(kSaveInterval, shared_from_this(), &AutoTracker::updateAutoTripData);
    stopAutoTrack_value_ = StopAutoTrack::initWith(tracker);
    stopCheckTimer_value_ = repeating(kStopCheckInterval, shared_from_this(), &AutoTracker::stopCallback);
    if (auto delegate = delegate_()) delegate->didStartTracking(true);

    // Replaces the position the first pull may have left. Without a known location the start point
    // is dated now.
    location_value_ = TripUpdater::instance().getCurrentLocation();
    auto start = pointAt(location_value_, location_value_ ? location_value_->timestamp() : NSDate::date());
    std::weak_ptr<AutoTracker> weak = weak_from_this();
    tripCtrl_->createTrip(start, [weak, generation](const std::shared_ptr<TripDataEx>& trip) {
        if (auto self = weak.lock()) self->onTripCreated(trip, generation);
    });
}

// Example: the first tracking has generation 1 and its end raises the count to 2, so an answer
// still carrying 1 is dropped, even if a new tracking (3) is already running.
void AutoTracker::onTripCreated(const std::shared_ptr<TripDataEx>& trip, unsigned generation) {
    // Tracking that already ended has handed this trip over for completion.
    if (generation != generation_ || !isAutoTrackOn_value_) return;
    AppCentral::instance().setAutoTrackedTrip(trip);
    tripRecorded_ = true;
}

void AutoTracker::pull(bool last) {
    auto step = auto_loc_tracker_()->calculateDistanceFromPrevLocation();
    // Comes before the check for a missing step, so the remaining metres count even without a fix,
    // and before the total is read, so the last step carries them.
    if (last && stopAutoTrack_value_) stopAutoTrack_value_->addUncheckedMeters();
    if (!step) return;
    step->acc_distance_ = stopAutoTrack_value_ ? stopAutoTrack_value_->acc_auto_detect_meters_() : 0;
    location_value_ = std::make_shared<CLLocation>(step->latitude_, step->longitude_);
    // Before its origin address the trip is not recorded: nothing to extend yet.
    if (!tripRecorded_) return;
    if (auto delegate = delegate_()) delegate->didUpdateDistance(step);
}

void AutoTracker::processCurrentLocation() { pull(false); }

void AutoTracker::updateAutoTripData() {
    // Only what the recording owns: edits stored meanwhile through other copies stay.
    auto trip = AppCentral::instance().getAutoTrackedTrip();
    // Until tripRecorded_ is set, the shared slot may still hold an earlier trip, which must not
    // be extended.
    if (trip && tripRecorded_) tripDBInterface_->updateLiveStep(trip);
    TripUpdater::instance().writeToDB();
}

void AutoTracker::stopCallback() {
    // The steps below repeat the off branch of startAutoTrack(), flag first, so a trip ended by
    // the stop rule finishes like one ended by the user.
    if (!stopAutoTrack_value_ || !stopAutoTrack_value_->checkStopTrip()) return;
    isAutoTrackOn_value_ = false;
    updateAutoTrackingButton();
    disableAutoTrack();
}

void AutoTracker::disableAutoTrack() {
    if (auto delegate = delegate_()) delegate->didStartTracking(false);
    // The last step and save come first: the trip is handed over with all its
    // metres, and no later report moves its end.
    pull(true);
    updateAutoTripData();

    location_value_ = TripUpdater::instance().getCurrentLocation();
    // The stop rule's time wins if there is one; otherwise the end is dated by the current fix, or
    // now when there is none.
    const OptDate stopTime = stopAutoTrack_value_ ? stopAutoTrack_value_->stopTime_() : std::nullopt;
    auto end =
        pointAt(location_value_, stopTime.value_or(location_value_ ? location_value_->timestamp() : NSDate::date()));
    // A trip still waiting for its origin address is stored too and must not stay in progress.
    auto trip = tripCtrl_->pendingTrip();
    // The slot is only the second choice, as it is not yet set to this trip while the origin
    // address is pending.
    if (!trip) trip = AppCentral::instance().getAutoTrackedTrip();
    // Reset only after the last pull and save, which both depend on it; the raised generation then
    // shuts out a late creation answer.
    tripRecorded_ = false;
    ++generation_;
    if (trip) {
        std::weak_ptr<AutoTrackingCoreDelegate> weakDelegate = delegateRef_;
        // The weak pointer keeps a pending completion from holding the delegate alive. Without a
        // trip, no completion is reported at all.
        tripCtrl_->completeTrip(end, trip, [weakDelegate, end](const std::shared_ptr<TripDataEx>&) {
            if (auto delegate = weakDelegate.lock())
                delegate->did_complete_trip(end, [](const std::shared_ptr<TripDataEx>&) {});
        });
    }

    // Stopped only now, because the last pull above still took its step from this tracker.
    auto_loc_tracker_()->stopLocationTracking();
    invalidate(locUpdateTimer_value_);
    invalidate(updateAutoTripDataTimer_value_);
    invalidate(stopCheckTimer_value_);
    AppCentral::instance().setIsUserTrackingOn(false);
}

void AutoTracker::removeTrip(const std::shared_ptr<TripDataEx>& trip) {
    removeTripShowingTheLatest(*tripDBInterface_, trip);
}
