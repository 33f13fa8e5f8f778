#pragma once
#include <memory>
#include <mutex>

#include "platform/foundation/NSTimer.h"
#include "platform/location/CLLocation.h"
#include "platform/ui/UIBarButtonItem.h"
#include "store/TripDataEx.h"
#include "tracking/detection/AutoTrackingCoreDelegate.h"
#include "tracking/detection/StopAutoTrack.h"
#include "tracking/location/LocationTracker.h"
#include "tracking/location/TrackingParameters.h"

class AutoClassifier;
class TripController;
class TripDataDBInterface;

// One trip recorded at the user's request while automatic detection is off:
// the trip is created at the device's last known position at once; the
// tracker then pulls every 10 s, saves every 7 s and asks its stop rule every
// 120 s whether the car has stood still long enough to end the trip itself.
class AutoTracker : public std::enable_shared_from_this<AutoTracker> {
public:
    static constexpr const char* kImageOn = "auto_track_on";
    static constexpr const char* kImageOff = "auto_track_off";

    static std::shared_ptr<AutoTracker> initWith(std::shared_ptr<LocationTracker> tracker);

    // The trip tab's left bar button.
    void setAutoTrackingButton(std::shared_ptr<UIBarButtonItem> button) { autoTrackBarBtn_value_ = std::move(button); }
    // Disabled and invisible while automatic detection is on and no tracking
    // runs; its image tells whether tracking is on.
    void updateAutoTrackingButton();
    // The button's action: a warning while detection is on and tracking is
    // off, else the question whose "Ok" switches tracking.
    void checkAutoTracking(const std::shared_ptr<TripDataEx>& trip);
    // Switches tracking on or off.
    void startAutoTrack(const std::shared_ptr<TripDataEx>& trip);
    // Starts tracking and creates its trip (the trip given is not used).
    void enableAutoTrackWithTripDataEx(const std::shared_ptr<TripDataEx>& trip);
    // Ends tracking: the last step and save, then the trip is completed.
    void disableAutoTrack();
    void stopCallback();
    void processCurrentLocation();
    void updateAutoTripData();
    void removeTrip(const std::shared_ptr<TripDataEx>& trip);

    bool isAutoTrackOn_() const { return isAutoTrackOn_value_; }
    void setIsAutoTrackOn_(bool on) { isAutoTrackOn_value_ = on; }
    std::shared_ptr<AutoTrackingCoreDelegate> delegate_() const { return delegateRef_.lock(); }
    void setDelegate_(std::weak_ptr<AutoTrackingCoreDelegate> delegate) { delegateRef_ = std::move(delegate); }
    std::shared_ptr<LocationTracker> auto_loc_tracker_() const;
    void setAuto_loc_tracker_(std::shared_ptr<LocationTracker> tracker);

    // State, for the screens and the tests.
    std::shared_ptr<StopAutoTrack> stopAutoTrack_() const { return stopAutoTrack_value_; }
    std::shared_ptr<CLLocation> location_() const { return location_value_; }
    std::shared_ptr<UIBarButtonItem> autoTrackBarBtn_() const { return autoTrackBarBtn_value_; }
    std::shared_ptr<NSTimer> locUpdateTimer_() const { return locUpdateTimer_value_; }
    std::shared_ptr<NSTimer> updateAutoTripDataTimer_() const { return updateAutoTripDataTimer_value_; }
    std::shared_ptr<NSTimer> stopCheckTimer_() const { return stopCheckTimer_value_; }
    // True from the trip's origin address until tracking stops.
    bool isTripRecorded() const { return tripRecorded_; }

private:
    AutoTracker() = default;
    void setButtonImage();
    // One pull; the last one of a tracking also counts the metres measured
    // since the last stop check.
    void pull(bool last);
    void onTripCreated(const std::shared_ptr<TripDataEx>& trip, unsigned generation);

    std::shared_ptr<TrackingParameters> trackingParam_;
    std::shared_ptr<NSTimer> locUpdateTimer_value_;
    std::shared_ptr<NSTimer> updateAutoTripDataTimer_value_;
    std::shared_ptr<TripDataDBInterface> tripDBInterface_;
    std::shared_ptr<TripController> tripCtrl_;
    std::shared_ptr<CLLocation> location_value_;
    std::shared_ptr<UIBarButtonItem> autoTrackBarBtn_value_;
    std::shared_ptr<StopAutoTrack> stopAutoTrack_value_;
    std::shared_ptr<AutoClassifier> loc_cat_mapper_;
    std::shared_ptr<NSTimer> stopCheckTimer_value_;
    bool isAutoTrackOn_value_ = false;
    std::weak_ptr<AutoTrackingCoreDelegate> delegateRef_;
    mutable std::mutex trackerLock_;
    std::shared_ptr<LocationTracker> auto_loc_tracker_value_;
    bool tripRecorded_ = false;
    // Counts trackings, so a trip created for an earlier one is not taken for the current one.
    unsigned generation_ = 0;
};
