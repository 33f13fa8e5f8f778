/*
 * Shows the permission panel and carries the user's answer back to the delegate. create registers
 * the panel's builder, makes the view and opens it; a tap on the button then starts the
 * authorization request. Its completion moves to the main queue, where the view is closed and the
 * delegate told. During the request the view takes the notification centre's delegate role,
 * remembering the previous holder in replacedDelegate_, and closeView hands that role back before
 * the slide-out.
 */
#include "shell/notifications/NotificationAlertView.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/SystemLog.h"
#include "platform/notify/UNUserNotificationCenter.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIButton.h"
#include "shell/popups/PopupAnimator.h"
#include "shell/popups/SettingsOverlayView.h"
#include "store/AppConstants.h"

namespace {
const char* const kNibName = "NotificationAlertView";
constexpr CGFloat kPanelHeight = 320;

// The user-info keys, as the log shows them (values have no common text form).
std::string keysOf(const UserInfo& userInfo) {
    // The opening brace makes the size 1, so a separator goes in only from the second key on. Two
    // keys a and b give "{a, b}", an empty map "{}".
    std::string text = "{";
    for (const auto& [key, value] : userInfo) text += (text.size() > 1 ? ", " : "") + key;
    return text + "}";
}

// The interface file: a backdrop with a white panel that explains the
// reminders, and the button that asks.
NibRegistry::Objects build(NotificationAlertView& owner) {
    auto [backdrop, panel, margin, textWidth] = makePermissionPanel(
        owner.bounds(),
        {"notification_alert", "Allow Notifications",
         "Drivlo tells you when a drive was logged and reminds you to classify your trips. Allow notifications so "
         "nothing slips by."},
        kPanelHeight, 100);
    // The button sits inside the view's own tree, so a strong capture would be a cycle that keeps
    // the view alive. shared_from_this also needs the owner to be held by a shared_ptr already.
    std::weak_ptr<NotificationAlertView> weak = std::static_pointer_cast<NotificationAlertView>(owner.shared_from_this());
    auto enable = addPermissionButton({backdrop, panel, margin, textWidth}, kPanelHeight, "Enable Notifications",
                                      [weak](const std::shared_ptr<UIControl>& sender) {
                                          if (auto view = weak.lock()) view->notification_alert_tapped(sender);
                                      });
    owner.notification_btn_ = enable;
    return {backdrop};
}
}  // namespace

std::shared_ptr<NotificationAlertView> NotificationAlertView::create(CGRect frame) {
    if (!NibRegistry::hasNib(kNibName)) NibRegistry::registerNib<NotificationAlertView>(kNibName, build);
    auto view = std::make_shared<NotificationAlertView>(Token{}, frame);
    // This cannot move into the constructor: building the panel calls shared_from_this, which
    // works only once make_shared has returned.
    view->setup();
    return view;
}

void NotificationAlertView::setup() {
    // build returns the backdrop as its single object, so back() is the whole content. It also
    // fills notification_btn_ on the way.
    bgView_ = NibRegistry::loadNibNamed(kNibName, this).back();
    bgView_->setFrame(bounds());
    addSubview(bgView_);
    openInAnimation();
}

void NotificationAlertView::openInAnimation() { PopupAnimator::openSlideIn(bgView_); }

void NotificationAlertView::notification_alert_tapped(const std::shared_ptr<UIControl>&) {
    // One question at a time: a second tap must not start the flow behind the view twice.
    if (asking_) return;
    // The flag is not cleared after the answer, because the view closes then; one view takes one
    // tap.
    asking_ = true;
    std::weak_ptr<NotificationAlertView> weak = std::static_pointer_cast<NotificationAlertView>(shared_from_this());
    registerForNotificationsWithCompletionHandler([weak](bool) {
        dispatch_async_main([weak] {
            auto view = weak.lock();
            if (!view) return;
            // closeView only queues its work on the main queue, so the delegate is told before the
            // centre's role is given back and the slide-out begins.
            view->closeView();
            if (auto delegate = view->delegate_.lock()) delegate->didNotificationAlertTapped();
        });
    });
}

void NotificationAlertView::registerForNotificationsWithCompletionHandler(GrantedHandler handler) {
    auto& center = UNUserNotificationCenter::currentNotificationCenter();
    auto self = std::static_pointer_cast<NotificationAlertView>(shared_from_this());
    // If the view already holds the role, as on a second request, the remembered delegate must
    // stay. Storing the view itself here would make restoreCentreDelegate put the view back
    // instead of the one it replaced.
    if (auto current = center.delegate(); current.get() != this) replacedDelegate_ = current;
    center.setDelegate(self);
    center.requestAuthorizationWithOptions(
        UNAuthorizationOptionAlert | UNAuthorizationOptionSound | UNAuthorizationOptionBadge,
        [handler = std::move(handler)](bool granted, std::optional<std::string> error) {
            if (error) {
                SystemLog::write(stringWithFormat("NotificationCenter error %@", *error));
                // An error counts as a refusal, whatever the granted flag said.
                granted = false;
            } else {
                SystemLog::write(granted ? "Notification granted" : "Notification not granted");
            }
            if (handler) handler(granted);
        });
}

void NotificationAlertView::closeView() {
    std::weak_ptr<NotificationAlertView> weak = std::static_pointer_cast<NotificationAlertView>(shared_from_this());
    dispatch_async_main([weak] {
        auto view = weak.lock();
        if (!view) return;
        // The role goes back before the animation, so notices that arrive during the slide-out
        // reach the earlier delegate.
        view->restoreCentreDelegate();
        PopupAnimator::closeSlideOut(view, view->bgView_);
    });
}

void NotificationAlertView::restoreCentreDelegate() {
    auto& center = UNUserNotificationCenter::currentNotificationCenter();
    // If another object has taken the role in the meantime, it is left in place.
    if (center.delegate().get() != this) return;
    center.setDelegate(replacedDelegate_);
}

void NotificationAlertView::willPresentNotification(
    UNUserNotificationCenter&, const std::shared_ptr<UNNotification>& notification,
    std::function<void(UNNotificationPresentationOptions)> completionHandler) {
    SystemLog::write(stringWithFormat("willPresentNotification User Info : %@",
                                      keysOf(notification->request->content().userInfo)));
    // Notices that arrive while the view holds the role are still shown, with badge, sound and
    // alert.
    completionHandler(UNNotificationPresentationOptionBadge | UNNotificationPresentationOptionSound |
                      UNNotificationPresentationOptionAlert);
}

void NotificationAlertView::didReceiveNotificationResponse(UNUserNotificationCenter&,
                                                           const UNNotificationResponse& response,
                                                           std::function<void()> completionHandler) {
    SystemLog::write(stringWithFormat("didReceiveNotificationResponse User Info : %@",
                                      keysOf(response.notification->request->content().userInfo)));
    // The response is only logged, but the centre must still hear that handling is finished.
    completionHandler();
}
