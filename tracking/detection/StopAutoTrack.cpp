/*
 * Ends a user-started tracking after a run of slow checks. Each check pulls the tracker's new
 * metres into the mean of the window, divides it by the check interval and either counts a slow
 * check or starts the count again.
 */
#include "tracking/detection/StopAutoTrack.h"

#include "platform/cloud/FIRAnalytics.h"
#include "store/repository/TripDataDBInterface.h"
#include "tracking/recording/TripRemoval.h"

StopAutoTrack::StopAutoTrack(std::shared_ptr<LocationTracker> tracker)
    : trackingParam_(TrackingParameters::instance()),
      tripDBInterface_(std::make_shared<TripDataDBInterface>()),
      tracker_(std::move(tracker)) {}

// Reading getDistance() empties it, so an extra call between checks would take metres away from
// the next one.
double StopAutoTrack::findAvgMeters() {
    const double meters = tracker_->getDistance();
    auto_detect_meters_value_ = meters;
    acc_auto_detect_meters_value_ += meters;
    return window_.add(meters);
}

void StopAutoTrack::addUncheckedMeters() { acc_auto_detect_meters_value_ += tracker_->getDistance(); }

bool StopAutoTrack::checkStopTrip() {
    const double speed = findAvgMeters() / trackingParam_->stopTimer();
    if (speed > trackingParam_->stopVelocity()) {
        tstCount_value_ = 0;
        // A stop is dated by a slow run that driving did not break.
        stopTime_value_.reset();
        return false;
    }
    // The count is tested before it grows: with a limit of 2, slow checks find 0, 1, 2 and 3, and
    // the fourth stops.
    if (tstCount_value_ > trackingParam_->tstCount()) {
        FIRAnalytics::logEventWithName("AutoTracker_.stopTrip");
        isTripStarted_value_ = false;
        tstCount_value_ = 0;
        resetAvgMeters();
        return true;
    }
    if (tstCount_value_ == 0) stopTime_value_ = NSDate::date();
    ++tstCount_value_;
    return false;
}

void StopAutoTrack::removeTrip(const std::shared_ptr<TripDataEx>& trip) {
    removeTripShowingTheLatest(*tripDBInterface_, trip);
}
