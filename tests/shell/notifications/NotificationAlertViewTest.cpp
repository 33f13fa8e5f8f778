/*
 * Shows the view that asks for notification permission, taps its button and checks how it closes.
 * The tap starts the request, during which the view takes the notification centre's delegate slot;
 * screen::settle() lets the answer arrive, after which the view leaves the window, tells its own
 * delegate and hands the slot back.
 */
#include <gtest/gtest.h>

#include "platform/notify/UNUserNotificationCenter.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITouchDriver.h"
#include "shell/notifications/NotificationAlertView.h"
#include "tests/support/ScreenKit.h"

namespace {

struct Answers : NotificationAlertDelegate {
    void didNotificationAlertTapped() override { ++count; }
    int count = 0;
};

// Serves as an object to compare by identity. Both methods still call their completion handler,
// with no presentation options in the first, so a notice would not be left waiting.
struct AppDelegateStandIn : UNUserNotificationCenterDelegate {
    void willPresentNotification(UNUserNotificationCenter&, const std::shared_ptr<UNNotification>&,
                                 std::function<void(UNNotificationPresentationOptions)> done) override {
        done(0);
    }
    void didReceiveNotificationResponse(UNUserNotificationCenter&, const UNNotificationResponse&,
                                        std::function<void()> done) override {
        done();
    }
};

class NotificationAlertViewTest : public ScreenTest {
protected:
    // The delegate is set before the view enters the window, so it is in place for anything that
    // showing the view may trigger.
    std::shared_ptr<NotificationAlertView> show() {
        auto alert = NotificationAlertView::create(window()->bounds());
        alert->setDelegate_(answers_);
        window()->addSubview(alert);
        screen::settle();
        return alert;
    }
    static UNUserNotificationCenter& centre() { return UNUserNotificationCenter::currentNotificationCenter(); }
    std::shared_ptr<Answers> answers_ = std::make_shared<Answers>();
};

TEST_F(NotificationAlertViewTest, AnyAnswerClosesTheViewAndTellsTheDelegateOnce) {
    struct Case {
        const char* name;
        bool granted;
        std::optional<std::string> error;
        UNAuthorizationStatus status;
    };
    for (const Case& c : {Case{"granted", true, std::nullopt, UNAuthorizationStatus::authorized},
                          Case{"refused", false, std::nullopt, UNAuthorizationStatus::denied},
                          Case{"error", true, std::string("no centre"), UNAuthorizationStatus::notDetermined}}) {
        SCOPED_TRACE(c.name);
        UNUserNotificationCenter::resetForTesting();
        // Has to follow the reset, and comes before the tap because the answer is used when the
        // button asks for permission.
        centre().setAuthorizationAnswerForTesting(c.granted, c.error);
        answers_->count = 0;
        auto alert = show();
        if (std::string(c.name) == "granted") screen::render();
        // The view offers its button as a weak pointer; the locked one keeps the button valid for
        // the second tap.
        auto button = alert->notification_btn_.lock();
        UITouchDriver::tapView(button);
        // Comes before settle(), so the first request is still open; a view that asked or reported
        // twice would bring the count to 2.
        UITouchDriver::tapView(button);  // an impatient second tap
        screen::settle();
        EXPECT_EQ(answers_->count, 1);
        EXPECT_EQ(centre().requestedAuthorizationOptions(),
                  UNAuthorizationOptionAlert | UNAuthorizationOptionSound | UNAuthorizationOptionBadge);
        EXPECT_EQ(alert->superview(), nullptr);
    }
}

TEST_F(NotificationAlertViewTest, TheApplicationKeepsItsNoticeDelegateAfterTheViewCloses) {
    auto app = std::make_shared<AppDelegateStandIn>();
    centre().setDelegate(app);
    auto alert = show();
    UITouchDriver::tapView(alert->notification_btn_.lock());
    EXPECT_EQ(centre().delegate(), alert) << "the view stands in while it asks";
    screen::settle();
    EXPECT_EQ(alert->superview(), nullptr);
    // The earlier delegate must be put back and not just cleared, or the application would stop
    // receiving its notices.
    EXPECT_EQ(centre().delegate(), app);
}

}  // namespace
