#pragma once
#include <functional>
#include <memory>

#include "platform/notify/UNUserNotificationCenterDelegate.h"
#include "platform/ui/UIView.h"

class UIButton;
class UIControl;
class UIViewController;

// Told once the user has answered the notification permission request.
class NotificationAlertDelegate {
public:
    virtual ~NotificationAlertDelegate() = default;
    virtual void didNotificationAlertTapped() = 0;
};

// Explains the reminders and asks for notification permission (alert, sound,
// badge). The answer, granted or not, closes the view and tells the delegate.
// While the request runs the view stands in as the notification centre's
// delegate; the one it replaced gets the role back when the view closes.
class NotificationAlertView : public UIView, public UNUserNotificationCenterDelegate {
    struct Token {};

public:
    using GrantedHandler = std::function<void(bool granted)>;

    // Made and opened at once: the content slides in from the right.
    static std::shared_ptr<NotificationAlertView> create(CGRect frame);
    NotificationAlertView(Token, CGRect frame) : UIView(frame) {}

    void setDelegate_(std::weak_ptr<NotificationAlertDelegate> delegate) { delegate_ = std::move(delegate); }
    void setParentViewCtrl(std::weak_ptr<UIViewController> parent) { parentViewCtrl_ = std::move(parent); }

    // The button: asks, then closes and tells the delegate. Later taps wait for that answer.
    void notification_alert_tapped(const std::shared_ptr<UIControl>& sender);
    // Asks for alert, sound and badge; the handler hears once whether they were granted.
    void registerForNotificationsWithCompletionHandler(GrantedHandler handler);
    void checkNotificationEnabled(GrantedHandler handler) { registerForNotificationsWithCompletionHandler(std::move(handler)); }
    // On the main queue: slides the content out to the right, then removes the view.
    void closeView();

    void willPresentNotification(UNUserNotificationCenter& center, const std::shared_ptr<UNNotification>& notification,
                                 std::function<void(UNNotificationPresentationOptions)> completionHandler) override;
    void didReceiveNotificationResponse(UNUserNotificationCenter& center, const UNNotificationResponse& response,
                                        std::function<void()> completionHandler) override;

    std::shared_ptr<UIView> bgView_;
    std::weak_ptr<UIButton> notification_btn_;

private:
    void setup();
    void openInAnimation();
    void restoreCentreDelegate();

    std::weak_ptr<NotificationAlertDelegate> delegate_;
    std::weak_ptr<UIViewController> parentViewCtrl_;
    std::weak_ptr<UNUserNotificationCenterDelegate> replacedDelegate_;
    bool asking_ = false;
};
