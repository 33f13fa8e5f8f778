/*
 * Decides from distances sampled on timers when a drive begins and ends, and takes the trip
 * through creation, recording and completion. startCallback() watches for speed until a trip is
 * created, then stopCallback() watches for a standstill; they share one averaging window, which is
 * emptied at each change. processCurrentLocation() runs on a timer of its own and passes distance
 * steps to the delegate once the trip is recorded. Creating a trip takes several callbacks, so
 * tripGeneration_ and isTripStarted_value_ tell a late one whether its trip is still the current
 * one.
 */
#include "tracking/detection/AutoDetector.h"

#include <algorithm>

#include "account/services/MileageUsageData.h"
#include "platform/cloud/FIRAnalytics.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "store/AppCentral.h"
#include "store/Position.h"
#include "store/ZVDateTimeUtils.h"
#include "tracking/location/TrackingNotifications.h"
#include "tracking/recording/TripController.h"
#include "tracking/detection/TrackingSupport.h"
#include "tracking/recording/TripUpdater.h"

namespace {
// A trip begins this long before the start check that noticed the drive.
constexpr int kStartMinutesBack = 2;
}  // namespace

std::shared_ptr<AutoDetector> AutoDetector::initWith(const std::shared_ptr<LocationTracker>& tracker) {
    std::shared_ptr<AutoDetector> detector(new AutoDetector());
    detector->tracker_ = tracker;
    detector->trackingParam_ = TrackingParameters::instance();
    // The observer holds the detector weakly, so being registered does not keep it alive. This
    // needs a finished shared object, which is why it is done here and not in the constructor.
    std::weak_ptr<AutoDetector> weak = detector;
    NSNotificationCenter::defaultCenter().addObserver(weak, kExpiredTripCompleteNotification,
                                                      [weak](const NSNotification&) {
                                                          if (auto self = weak.lock()) self->expiredTripComplete();
                                                      });
    return detector;
}

// May be called repeatedly, as a timer that is already running is left alone. The start timer is
// not armed while the stop timer runs, since that means a trip is under way.
void AutoDetector::startDetection() {
    tracker_->startLocationTracking2();
    if (!running(locUpdateTimer_value_)) {
        locUpdateTimer_value_ =
            repeating(trackingParam_->samplingTime(), shared_from_this(), &AutoDetector::processCurrentLocation);
        locUpdateTimer_value_->fire();
    }
    if (!running(startTimer_value_) && !running(stopTimer_value_)) {
        tracker_->setAlwaysUpdateLocation_(false);
        startTimer_value_ = repeating(trackingParam_->startTimer(), shared_from_this(), &AutoDetector::startCallback);
        startTimer_value_->fire();
    }
}

// Leaves the stop timer and the trip state as they are, so this call does not complete a trip.
void AutoDetector::stop() {
    tracker_->stopLocationTracking();
    if (running(startTimer_value_)) startTimer_value_->invalidate();
    if (running(locUpdateTimer_value_)) locUpdateTimer_value_->invalidate();
}

void AutoDetector::stopDetection() {
    if (running(stopTimer_value_)) return;
    stopTimer_value_ = repeating(trackingParam_->stopTimer(), shared_from_this(), &AutoDetector::stopCallback);
    stopTimer_value_->fire();
}

// Each call takes a new distance, adds it to the running total and puts it into the window, so it
// must run once per tick; a second call would count as another sample.
double AutoDetector::findAvgMeters() {
    const double meters = tracker_->getDistance();
    auto_detect_meters_value_ = meters;
    acc_auto_detect_meters_value_ += meters;
    return window_.add(meters);
}

void AutoDetector::resetAccumulatedMeters() {
    auto_detect_meters_value_ = 0;
    acc_auto_detect_meters_value_ = 0;
}

void AutoDetector::startCallback() {
    const double average = findAvgMeters();
    addCircularLocationBuffer();
    // The average distance per tick divided by the tick's length is a speed: 150 metres over a
    // 30-second timer would give 5 metres per second. The speed must exceed the limit; equal is
    // not enough.
    if (average / trackingParam_->startTimer() <= trackingParam_->startVelocity()) return;
    FIRAnalytics::logEventWithName("AutoDetector_startTrip");
    // Set before the trip is created because onTripStarted() drops its trip while the flag is
    // false. If creation cannot begin, the flag is taken back and the next tick tries again.
    isTripStarted_value_ = true;
    if (!createNewTrip()) {
        isTripStarted_value_ = false;
        return;
    }
    resetAccumulatedMeters();
    stopDetection();
    if (startTimer_value_) startTimer_value_->invalidate();
    // Empties the window so that the fast samples that started the trip do not hide a stop.
    resetAvgMeters();
}

// Ends the trip after an unbroken run of slow checks; one fast check starts the count again. With
// tstCount() at 3, the first four slow checks raise the counter from 0 to 4, and the fifth finds 4
// above 3 and completes the trip.
void AutoDetector::stopCallback() {
    const double speed = findAvgMeters() / trackingParam_->stopTimer();
    if (speed > trackingParam_->stopVelocity()) {
        tstCount_value_ = 0;
        // A stop only counts from a slow run that is not broken by driving.
        stopTime_value_.reset();
        tracker_->setAlwaysUpdateLocation_(false);
        return;
    }
    if (tstCount_value_ > trackingParam_->tstCount()) {
        FIRAnalytics::logEventWithName("AutoDetector_stopTrip");
        completeTrip();
        return;
    }
    // Remembers the first slow check of the run, so the trip ends when the car came to rest and
    // not when the wait was over.
    if (tstCount_value_ == 0) stopTime_value_ = NSDate::date();
    ++tstCount_value_;
    // While the car seems to stand, updates run continuously.
    tracker_->setAlwaysUpdateLocation_(true);
}

// The step is taken from the tracker on every call, with or without a trip, and the lock keeps two
// calls from interleaving.
void AutoDetector::processCurrentLocation() {
    std::lock_guard lock(pullLock_);
    auto step = tracker_->calculateDistanceFromPrevLocation();
    if (step) step->acc_distance_ = acc_auto_detect_meters_value_;
    if (!isTripStarted_value_) return;
    if (++second_count_value_ % 2 == 0) addCircularLocationBuffer();
    // The wrap happens at an even number, so taking every second call goes on without a skip.
    if (second_count_value_ >= 100) second_count_value_ = 0;
    // A step without a fix, or before the trip exists, has nothing to extend.
    if (!step || !tripRecorded_) return;
    if (auto delegate = delegate_()) delegate->did_update_distance(step);
}

// Keeps every third located call; calls without a position are not counted. The reset waits for a
// multiple of 3: at 102 the previous value 101 is past 100, so the counter returns to 0 and the
// spacing stays the same.
void AutoDetector::addCircularLocationBuffer() {
    auto latest = tracker_->getLatestLocation();
    if (!latest || !hasPosition(latest->coordinate())) return;
    const int before = minute_count_value_++;
    if (minute_count_value_ % 3 != 0) return;
    if (before >= 100) minute_count_value_ = 0;
    auto sample = pointAt(latest, NSDate::date());
    if (!sample->isNull()) ring_.addLocation(sample);
}

// The oldest sample lies closest to where the drive began, so it is tried first, then the newest,
// then the tracker's present position. The result is null when the tracker has none either.
std::shared_ptr<ZVLocation> AutoDetector::getFirstLocation() {
    auto oldest = ring_.getFirstLocation();
    if (!ZVLocation::isNull(oldest)) return oldest;
    auto newest = ring_.getLatestLocation();
    if (!ZVLocation::isNull(newest)) return newest;
    auto latest = tracker_->getLatestLocation();
    if (!latest) return nullptr;
    return pointAt(latest, NSDate::date());
}

bool AutoDetector::createNewTrip() {
    auto start = getFirstLocation();
    if (ZVLocation::isNull(start) || !tripCtrl_) return false;
    // The ring's own sample is re-dated, so its route point sorts first.
    start->date_ = ZVDateTimeUtils::subtractDate(NSDate::date(), 0, kStartMinutesBack, 0);
    // The callback carries the number of its own trip. If trip 1 is completed and trip 2 begun
    // before the answer for trip 1 arrives, 1 no longer equals the current number and the answer
    // is dropped.
    const unsigned generation = ++tripGeneration_;
    tripRecorded_ = false;
    std::weak_ptr<AutoDetector> weak = weak_from_this();
    tripCtrl_->createTrip(start, [weak, start, generation](const std::shared_ptr<TripDataEx>& trip) {
        if (auto self = weak.lock()) self->onTripStarted(trip, start, generation);
    });
    return true;
}

void AutoDetector::onTripStarted(const std::shared_ptr<TripDataEx>& trip, const std::shared_ptr<ZVLocation>& start,
                                 unsigned generation) {
    // A trip already completed before its origin address came is not started again.
    if (generation != tripGeneration_ || !isTripStarted_value_) return;
    auto delegate = delegate_();
    if (!delegate) return;
    std::weak_ptr<AutoDetector> weak = weak_from_this();
    delegate->did_start_tripDataEx(trip, [weak, start, generation](bool) {
        auto self = weak.lock();
        // Checked a second time because the trip may have been completed while the delegate was
        // still working on it.
        if (!self || generation != self->tripGeneration_ || !self->isTripStarted_value_) return;
        self->tripRecorded_ = true;
        self->addInitialLocation(start);
        // The start was re-dated after it was sampled, so the samples are sorted again by date;
        // one without a date goes first. The sort is stable, so equal dates keep their order.
        auto samples = self->ring_.getLocations();
        std::stable_sort(samples.begin(), samples.end(), [](const auto& a, const auto& b) {
            return a->date_.value_or(NSDate::distantPast()) < b->date_.value_or(NSDate::distantPast());
        });
        for (const auto& sample : samples) self->setFirstTripRouteData(sample);
    });
}

// A missing end gives 0, so an unknown position adds nothing to the totals.
double AutoDetector::getDistanceFrom(const std::shared_ptr<ZVLocation>& from, const std::shared_ptr<ZVLocation>& to) {
    if (ZVLocation::isNull(from) || ZVLocation::isNull(to)) return 0;
    return CLLocation(from->latitude_, from->longitude_)
        .distanceFromLocation(CLLocation(to->latitude_, to->longitude_));
}

// Makes up for the stretch driven before the trip existed, as the straight line from its start to
// the present position. The detector's total, the trip controller and the delegate all get the
// same figure and so stay in step.
void AutoDetector::addInitialLocation(const std::shared_ptr<ZVLocation>& start) {
    const double meters = getDistanceFrom(start, pointAt(tracker_->getLatestLocation(), std::nullopt));
    acc_auto_detect_meters_value_ += meters;
    if (tripCtrl_) tripCtrl_->addInitialLocation(meters);
    if (auto delegate = delegate_()) delegate->did_update_initial_distance(meters);
}

void AutoDetector::setFirstTripRouteData(const std::shared_ptr<ZVLocation>& sample) {
    auto point = std::make_shared<ZVDistance>();
    point->date_ = sample->date_;
    point->latitude_ = sample->latitude_;
    point->longitude_ = sample->longitude_;
    auto& recorder = TripUpdater::instance();
    recorder.updateTripRoute(point);
    recorder.writeToDB();
}

std::shared_ptr<TripDataEx> AutoDetector::tripToComplete() const {
    // A trip still waiting for its origin address is not recorded yet, but it
    // is stored and must not stay in progress.
    if (tripCtrl_)
        if (auto pending = tripCtrl_->pendingTrip()) return pending;
    return AppCentral::instance().getAutoTrackedTrip();
}

// The order matters: the last step is processed while the trip still counts as started, or it
// would not reach the delegate. The trip to complete is looked up before the state is cleared.
void AutoDetector::completeTrip() {
    processCurrentLocation();
    isTripStarted_value_ = false;
    // The position is the latest one, but the time is that of the first slow check. Without a slow
    // run, as can happen for an expired trip, the present time is used.
    auto end = pointAt(tracker_->getLatestLocation(), stopTime_value_.value_or(NSDate::date()));
    auto trip = tripToComplete();
    tripRecorded_ = false;
    // Makes callbacks still on their way from this trip's creation out of date.
    ++tripGeneration_;
    if (trip && tripCtrl_) {
        // The completion holds only the delegate, weakly, and the end point, so it does not depend
        // on the detector still being there.
        std::weak_ptr<AutoDetectorDelegate> weakDelegate = delegateRef_;
        tripCtrl_->completeTrip(end, trip, [weakDelegate, end](const std::shared_ptr<TripDataEx>&) {
            auto delegate = weakDelegate.lock();
            if (!delegate) return;
            delegate->did_complete_trip(end, [](const std::shared_ptr<TripDataEx>& completed) {
                if (completed && completed->tData_)
                    MileageUsageData().updateUserTypeCount(completed->tData_->mileageRate_);
            });
        });
    }
    // Cleared even when no trip was found, so the next drive starts from zero.
    acc_auto_detect_meters_value_ = 0;
    tstCount_value_ = 0;
    stopTime_value_.reset();
    if (stopTimer_value_) stopTimer_value_->invalidate();
    resetAvgMeters();
    MileageUsageData().lastSeenUsageData();
}

// The notification can come with no trip in progress, and then nothing must be completed or reset.
void AutoDetector::expiredTripComplete() {
    if (isTripStarted_value_ && tripToComplete()) completeTrip();
}
