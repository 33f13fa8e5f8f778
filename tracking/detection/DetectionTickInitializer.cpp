#include "tracking/detection/DetectionTickInitializer.h"

#include "shell/notifications/AppNotificationSettings.h"
#include "store/AppCentral.h"
#include "tracking/detection/AppTimer.h"
#include "tracking/detection/AutoDetector.h"
#include "tracking/detection/DetectionSwitch.h"

void DetectionTickInitializer::checkAutoCallback() {
    // Nothing until the trip screen has made the detector.
    auto detector = AppCentral::instance().getAutoDetectorObj();
    appNotifSettings_.removeTodayReminderAlertIfAppIsActive();
    AppTimer::instance().longTimerCallback();
    if (!detector) return;
    if (!DetectionSwitch::isOn())
        detector->stop();
    else if (!AppCentral::instance().isUserTrackingOn())
        // A trip the user started keeps the location source and the recorded
        // trip to itself; detection starts at the first tick after its end.
        detector->startDetection();
}
