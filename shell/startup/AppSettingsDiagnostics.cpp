/*
 * Asks for camera and alert permission and lists the installed fonts, with the outcomes going to
 * the system log and nothing being stored.
 */
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/SystemLog.h"
#include "platform/graphics/InstalledFonts.h"
#include "platform/media/AVCaptureDevice.h"
#include "platform/notify/UNUserNotificationCenter.h"
#include "shell/startup/AppSettingsInitializer.h"

void AppSettingsInitializer::grantCameraPermission() {
    // Asks just while the user has not decided; an earlier yes or no is left as it is.
    if (AVCaptureDevice::authorizationStatusForMediaType(AVMediaTypeVideo) == AVAuthorizationStatusNotDetermined)
        AVCaptureDevice::requestAccessForMediaType(AVMediaTypeVideo, [](bool granted) {
            SystemLog::write(
                stringWithFormat(granted ? "Granted access to %@" : "Not granted access to %@", AVMediaTypeVideo));
        });
    // Sent whatever the camera status is, and without waiting for the camera answer.
    UNUserNotificationCenter::currentNotificationCenter().requestAuthorizationWithOptions(
        UNAuthorizationOptionAlert, [](bool granted, std::optional<std::string>) {
            if (!granted) SystemLog::write("Something went wrong");
        });
}

void AppSettingsInitializer::checkFontsInApp() {
    for (const auto& family : installedFontFamilies()) {
        std::string names;
        // The comma goes before every name but the first, so A and B are logged as "(A, B)" and a
        // family without fonts as "()".
        for (const auto& name : family.fontNames) names += (names.empty() ? "" : ", ") + name;
        SystemLog::write(stringWithFormat("%@: %@", family.familyName, "(" + names + ")"));
    }
}
