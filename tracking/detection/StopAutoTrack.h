#pragma once
#include <memory>

#include "platform/foundation/NSDate.h"
#include "store/TripDataEx.h"
#include "tracking/detection/MetersWindow.h"
#include "tracking/location/LocationTracker.h"
#include "tracking/location/TrackingParameters.h"

class TripDataDBInterface;

// Declares nothing; kept so a rule can name an observer.
class StopAutoTrackDelegate {
public:
    virtual ~StopAutoTrackDelegate() = default;
};

// The stop rule of one user-started tracking: the detector's rule on its own
// windows. The fourth slow check in a row (360 s after the first) says stop.
// It also keeps the metres of the whole tracking, which the trip screen shows.
class StopAutoTrack {
public:
    explicit StopAutoTrack(std::shared_ptr<LocationTracker> tracker);
    static std::shared_ptr<StopAutoTrack> initWith(std::shared_ptr<LocationTracker> tracker) {
        return std::make_shared<StopAutoTrack>(std::move(tracker));
    }

    // True: stop the tracking now. The metres stay until the tracking is
    // switched off, so its last report still carries them.
    bool checkStopTrip();
    double findAvgMeters();
    void resetAvgMeters() { window_.reset(); }
    // Counts the metres the tracker measured since the last check into this
    // tracking, so a stop between checks loses none.
    void addUncheckedMeters();
    // Deletes the trip, makes the latest stored trip the default and posts kCompleteTripNotification.
    void removeTrip(const std::shared_ptr<TripDataEx>& trip);

    double auto_detect_meters_() const { return auto_detect_meters_value_; }
    double acc_auto_detect_meters_() const { return acc_auto_detect_meters_value_; }
    const MetersWindow& avg_meters_() const { return window_; }
    int tstCount_() const { return tstCount_value_; }
    bool isTripStarted_() const { return isTripStarted_value_; }
    void setIsTripStarted_(bool started) { isTripStarted_value_ = started; }
    OptDate stopTime_() const { return stopTime_value_; }
    std::shared_ptr<LocationTracker> auto_detect_loc_tracker_() const { return tracker_; }
    void setAuto_detect_loc_tracker_(std::shared_ptr<LocationTracker> tracker) { tracker_ = std::move(tracker); }
    std::shared_ptr<StopAutoTrackDelegate> delegate_() const { return delegateRef_.lock(); }
    void setDelegate_(std::weak_ptr<StopAutoTrackDelegate> delegate) { delegateRef_ = std::move(delegate); }

private:
    std::shared_ptr<TrackingParameters> trackingParam_;
    double auto_detect_meters_value_ = 0;
    MetersWindow window_;
    int tstCount_value_ = 0;
    double acc_auto_detect_meters_value_ = 0;
    std::shared_ptr<TripDataDBInterface> tripDBInterface_;
    bool isTripStarted_value_ = false;
    std::shared_ptr<LocationTracker> tracker_;
    std::weak_ptr<StopAutoTrackDelegate> delegateRef_;
    OptDate stopTime_value_;
};
