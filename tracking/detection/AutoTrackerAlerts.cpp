/*
 * Puts a confirmation between the button and the switching of tracking. Either a warning with no
 * effect is shown, or a question whose "Ok" runs startAutoTrack(), which turns tracking on or off.
 */
#include "platform/foundation/NSNotificationCenter.h"
#include "shell/popups/ZVAlertView.h"
#include "tracking/detection/AutoTracker.h"
#include "tracking/detection/DetectionSwitch.h"
#include "tracking/location/TrackingNotifications.h"

void AutoTracker::checkAutoTracking(const std::shared_ptr<TripDataEx>& trip) {
    auto alert = ZVAlertView::create();
    if (DetectionSwitch::isOn() && !isAutoTrackOn_value_) {
        // The two would share the one recorded-trip slot. A trip the user
        // started before detection was switched on can still be stopped.
        alert->alertWithTitle("Warning", "AutoDetect is On", "Ok", "", 0, [](bool) {});
        alert->show();
        return;
    }
    const char* question = isAutoTrackOn_value_ ? "Do you want to turn off Automatic Tracking?"
                                                : "Do you want to turn on Automatic Tracking?";
    // The alert can outlive the tracker: a weak pointer lets "Ok" do nothing then, whereas the
    // trip is held by the callback until the alert releases it.
    std::weak_ptr<AutoTracker> weak = weak_from_this();
    alert->alertWithTitle("Auto Tracking", question, "Ok", "Cancel", ZVAlertView::kStyleQuestion,
                          [weak, trip](bool ok) {
                              auto self = weak.lock();
                              if (!ok || !self) return;
                              self->startAutoTrack(trip);
                              // Sent after the switch has been made, so observers that read the
                              // tracking state find the new one.
                              NSNotificationCenter::defaultCenter().postNotificationName(kInProgressNotification);
                          });
    alert->show();
}
