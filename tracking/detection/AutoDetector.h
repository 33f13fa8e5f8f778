#pragma once
#include <memory>
#include <mutex>

#include "platform/foundation/NSTimer.h"
#include "store/LocationRecords.h"
#include "tracking/detection/AutoDetectorDelegate.h"
#include "tracking/detection/CircularLocationBuffer.h"
#include "tracking/detection/MetersWindow.h"
#include "tracking/location/LocationTracker.h"
#include "tracking/location/TrackingParameters.h"

class TripController;
class TripDataDBInterface;

// Turns the pulls of its own location tracker into trips without any action
// by the user. While watching, a start check every 20 s compares the mean of
// the last windows with the start speed; a drive starts a trip at the oldest
// ring sample, dated two minutes back. While recording, a stop check every
// 120 s counts slow windows and the fourth slow one in a row completes the
// trip, dated at the first. Between checks it pulls every 10 s and reports
// each step of the recorded trip to its delegate.
class AutoDetector : public std::enable_shared_from_this<AutoDetector> {
public:
    // A detector on `tracker`, listening for kExpiredTripCompleteNotification.
    static std::shared_ptr<AutoDetector> initWith(const std::shared_ptr<LocationTracker>& tracker);

    void setTripDataDBInterface(std::shared_ptr<TripDataDBInterface> repository) {
        tripDBInterface_ = std::move(repository);
    }
    void setTripController(std::shared_ptr<TripController> controller) { tripCtrl_ = std::move(controller); }
    void setDelegate_(std::weak_ptr<AutoDetectorDelegate> delegate) { delegateRef_ = std::move(delegate); }
    std::shared_ptr<AutoDetectorDelegate> delegate_() const { return delegateRef_.lock(); }
    std::shared_ptr<LocationTracker> auto_detect_loc_tracker_() const { return tracker_; }
    void setAuto_detect_loc_tracker_(std::shared_ptr<LocationTracker> tracker) { tracker_ = std::move(tracker); }
    bool isTripStarted_() const { return isTripStarted_value_; }
    void setIsTripStarted_(bool started) { isTripStarted_value_ = started; }

    // Every tick while "auto detect" is on: starts the tracker, the sampling
    // pull and, unless a check is running, the start check.
    void startDetection();
    // Every tick while it is off: stops the tracker, the start check and the
    // sampling; a running stop check stays, so a recorded trip still ends.
    void stop();
    // Starts the stop check, whose first run is at once.
    void stopDetection();
    void startCallback();
    void stopCallback();
    void processCurrentLocation();
    // Has the trip controller store a trip at the start point; false when there is none.
    bool createNewTrip();
    // The oldest usable ring sample, else the newest, else the tracker's last
    // best fix dated now; nullptr when there is no fix at all.
    std::shared_ptr<ZVLocation> getFirstLocation();
    void addInitialLocation(const std::shared_ptr<ZVLocation>& start);
    void setFirstTripRouteData(const std::shared_ptr<ZVLocation>& sample);
    // The ring feeder: every third call with a usable fix stores a sample.
    void addCircularLocationBuffer();
    void completeTrip();
    void expiredTripComplete();
    double findAvgMeters();
    void resetAvgMeters() { window_.reset(); }
    void resetAccumulatedMeters();
    // Great-circle metres; 0 when either point is missing or null.
    static double getDistanceFrom(const std::shared_ptr<ZVLocation>& from, const std::shared_ptr<ZVLocation>& to);

    // State, for the screens and the tests.
    int minute_count_() const { return minute_count_value_; }
    int second_count_() const { return second_count_value_; }
    int tstCount_() const { return tstCount_value_; }
    OptDate stopTime_() const { return stopTime_value_; }
    double auto_detect_meters_() const { return auto_detect_meters_value_; }
    double acc_auto_detect_meters_() const { return acc_auto_detect_meters_value_; }
    const MetersWindow& avg_meters_() const { return window_; }
    const CircularLocationBuffer& circularLocationBuffer_() const { return ring_; }
    std::shared_ptr<NSTimer> startTimer_() const { return startTimer_value_; }
    std::shared_ptr<NSTimer> stopTimer_() const { return stopTimer_value_; }
    std::shared_ptr<NSTimer> locUpdateTimer_() const { return locUpdateTimer_value_; }
    // True from the delegate's answer to the trip's start until it completes.
    bool isTripRecorded() const { return tripRecorded_; }

private:
    AutoDetector() = default;
    static bool running(const std::shared_ptr<NSTimer>& timer) { return timer && timer->isValid(); }
    void onTripStarted(const std::shared_ptr<TripDataEx>& trip, const std::shared_ptr<ZVLocation>& start,
                       unsigned generation);
    // The trip to hand over at completion: the recorded one, or the one still
    // waiting for its origin address.
    std::shared_ptr<TripDataEx> tripToComplete() const;

    std::shared_ptr<TrackingParameters> trackingParam_;
    int minute_count_value_ = 0;
    int second_count_value_ = 0;
    std::shared_ptr<NSTimer> startTimer_value_;
    std::shared_ptr<NSTimer> stopTimer_value_;
    int tstCount_value_ = 0;
    std::shared_ptr<NSTimer> locUpdateTimer_value_;
    MetersWindow window_;
    double auto_detect_meters_value_ = 0;
    double acc_auto_detect_meters_value_ = 0;
    CircularLocationBuffer ring_;
    std::shared_ptr<TripDataDBInterface> tripDBInterface_;
    std::shared_ptr<TripController> tripCtrl_;
    OptDate stopTime_value_;
    bool isTripStarted_value_ = false;
    std::shared_ptr<LocationTracker> tracker_;
    std::weak_ptr<AutoDetectorDelegate> delegateRef_;
    std::recursive_mutex pullLock_;
    bool tripRecorded_ = false;
    // Counts created trips, so the answer for a trip that was completed
    // before its origin address came is not taken for the current one.
    unsigned tripGeneration_ = 0;
};
