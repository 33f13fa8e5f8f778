/*
 * Prepares the application's window at start and checks, then and on later returns to the
 * foreground, that background refresh and location access are available. A missing permission
 * covers the window with an overlay; once the permission is there, the next check takes the
 * overlay away. The two overlays are kept in separate members and share one helper. The window may
 * be null, in which case the steps that need it are skipped.
 */
#include "shell/startup/AppSettingsInitializer.h"

#include "platform/foundation/StringFormat.h"
#include "platform/foundation/SystemLog.h"
#include "platform/location/CLLocationManager.h"
#include "platform/media/AVAudioSession.h"
#include "platform/notify/UNUserNotificationCenter.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"
#include "shell/loaders/DropDownPopup.h"
#include "shell/popups/EnableLocationServicesView.h"
#include "shell/theme/CommonThemes.h"
#include "store/backup/AppErrorCode.h"
#include "tracking/prompts/EnableBackgroundServiceView.h"

namespace {
constexpr CGFloat kBannerHeight = 30;

// Starts at 0, 0 because an overlay is placed in the window's own coordinates; without a window
// the frame is empty.
CGRect fullFrame(const std::shared_ptr<UIWindow>& window) {
    const CGRect bounds = window ? window->bounds() : CGRectZero;
    return CGRectMake(0, 0, bounds.size.width, bounds.size.height);
}

// At most one overlay of a kind: the one still on screen goes before the new one comes.
template <class Overlay>
void showOverlay(const std::shared_ptr<UIWindow>& window, std::shared_ptr<Overlay>& slot) {
    if (!window) return;
    // The slot can still hold an overlay that a check has already taken off, because the checks
    // remove the view without clearing the pointer. A new overlay is made each time, so it gets
    // the window's present size.
    if (slot) slot->removeFromSuperview();
    slot = Overlay::create(fullFrame(window));
    window->addSubview(slot);
}
}  // namespace

AppSettingsInitializer::AppSettingsInitializer(std::shared_ptr<UIWindow> window) : window_(std::move(window)) {}

void AppSettingsInitializer::initialize() {
    AppErrorCode::instance();
    // A temporary that is destroyed at once: whatever it sets up has to happen in its constructor.
    CommonThemes();
    solveKeyboardLagProblem();
    // Sounds mix with what else plays and follow the silent switch.
    AVAudioSession::sharedInstance().setCategory(AVAudioSessionCategoryAmbient);
    if (window_) window_->addSubview(DropDownPopup::create(CGRectMake(0, 0, window_->bounds().size.width, kBannerHeight)));
}

// Focusing a throwaway text field makes the system load the keyboard now, not at the user's first
// tap into a real field. The field must be in the window before it can become first responder, and
// it is removed again straight away.
void AppSettingsInitializer::solveKeyboardLagProblem() {
    if (!window_) return;
    auto field = std::make_shared<UITextField>();
    window_->addSubview(field);
    field->becomeFirstResponder();
    field->resignFirstResponder();
    field->removeFromSuperview();
}

void AppSettingsInitializer::checkIfNotificationEnabled(const std::shared_ptr<UNUserNotificationCenterDelegate>& delegate) {
    auto& center = UNUserNotificationCenter::currentNotificationCenter();
    // The delegate is set before permission is asked for, so it is in place when notifications
    // start to arrive.
    center.setDelegate(delegate);
    center.requestAuthorizationWithOptions(
        UNAuthorizationOptionBadge | UNAuthorizationOptionSound | UNAuthorizationOptionAlert,
        [](bool granted, std::optional<std::string> error) {
            if (!granted) SystemLog::write(stringWithFormat("Notification not granted %@", error.value_or("(null)")));
        });
}

bool AppSettingsInitializer::checkIfBackgroundRefreshEnabled() const {
    // Both denied and restricted count as not enabled.
    return UIApplication::sharedApplication().backgroundRefreshStatus() == UIBackgroundRefreshStatusAvailable;
}

void AppSettingsInitializer::checkBackgroundRefresh() {
    if (!checkIfBackgroundRefreshEnabled())
        createEnableBackgroundServiceView();
    else if (enableBackgroundRefreshView_)
        enableBackgroundRefreshView_->removeFromSuperview();
}

void AppSettingsInitializer::createEnableBackgroundServiceView() { showOverlay(window_, enableBackgroundRefreshView_); }

void AppSettingsInitializer::checkLocationService() {
    const CLAuthorizationStatus status = CLLocationManager::authorizationStatus();
    SystemLog::write(stringWithFormat("Location status %d", static_cast<int>(status)));
    // Access limited to the time the app is in use is treated like a refusal. Any other status,
    // including one where the user has not been asked yet, takes the overlay away.
    if (status == kCLAuthorizationStatusDenied || status == kCLAuthorizationStatusAuthorizedWhenInUse)
        createEnableLocationServiceView();
    else if (enableLocServicesView_)
        enableLocServicesView_->removeFromSuperview();
}

void AppSettingsInitializer::createEnableLocationServiceView() { showOverlay(window_, enableLocServicesView_); }

// The user may have changed either permission in the system settings meanwhile. Location is
// checked last, so its overlay lies on top when both are missing.
void AppSettingsInitializer::applicationWillEnterForeground() {
    checkBackgroundRefresh();
    checkLocationService();
}
