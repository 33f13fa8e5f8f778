/*
 * Taps through the alerts that checkAutoTracking opens in a real key window. With automatic
 * detection on, the alert only warns and nothing starts; with it off, the alert asks, and Ok
 * switches tracking while Cancel leaves it alone. A test calls the tracker, runs the main loop
 * until the alert lies in the window, taps a button and runs the loop again before it reads the
 * outcome.
 */
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "shell/popups/ZVAlertView.h"
#include "store/AppSettingManager.h"
#include "tests/tracking/detection/DetectionFixture.h"
#include "tracking/detection/AutoTracker.h"

namespace {
// The trip tab on screen, so the button's alerts have a window to open in.
class AutoTrackerAlertTest : public DetectionTest {
protected:
    struct WindowDelegate : UIApplicationDelegate {
        std::shared_ptr<UIWindow> window_;
        std::shared_ptr<UIWindow> window() const override { return window_; }
    };

    void SetUp() override {
        DetectionTest::SetUp();
        // freshCase() runs SetUp again on the same test object, so the member's initialiser alone
        // would let notices from one case leak into the next.
        inProgressNotices_ = 0;
        window_ = UIWindow::create(UIScreen::mainScreen().bounds());
        auto delegate = std::make_shared<WindowDelegate>();
        delegate->window_ = window_;
        UIApplication::sharedApplication().setDelegate(delegate);
        window_->setRootViewController(std::make_shared<UIViewController>());
        window_->makeKeyAndVisible();
        tracker_ = AutoTracker::initWith(LocationTracker::create());
        // screen_ is made by the base SetUp, which therefore has to run first.
        tracker_->setDelegate_(screen_);
        NSNotificationCenter::defaultCenter().addObserver(screen_, kInProgressNotification,
                                                          [this](const NSNotification&) { ++inProgressNotices_; });
    }
    void TearDown() override {
        // Gives work still scheduled two seconds to run while the tracker and the window exist,
        // before both are released.
        RunLoop::main().advance(2);
        UIApplication::sharedApplication().setDelegate(nullptr);
        tracker_.reset();
        window_.reset();
        DetectionTest::TearDown();
    }
    // The one alert lying in the window, once its opening has finished.
    std::shared_ptr<ZVAlertView> openAlert() {
        RunLoop::main().advance(1);
        std::vector<std::shared_ptr<ZVAlertView>> found;
        for (const auto& view : window_->subviews())
            if (auto alert = std::dynamic_pointer_cast<ZVAlertView>(view)) found.push_back(alert);
        // ASSERT macros need a function returning void, so a wrong count is only recorded here.
        // With no alert the caller gets null and must assert on it; with several it gets the
        // first.
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? nullptr : found[0];
    }
    void answer(const std::shared_ptr<UIButton>& button) {
        ASSERT_TRUE(button);
        ASSERT_NE(UITouchDriver::tapView(button), nullptr);
        RunLoop::main().advance(1);
    }

    std::shared_ptr<UIWindow> window_;
    std::shared_ptr<AutoTracker> tracker_;
    int inProgressNotices_ = 0;
};

TEST_F(AutoTrackerAlertTest, WhileDetectionIsOnTheButtonOnlyWarns) {
    AppSettingManager::setIsAutoDetect(true);
    tracker_->checkAutoTracking(nullptr);
    auto alert = openAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertLabel()->text(), "Warning");
    EXPECT_EQ(alert->messageLabel()->text(), "AutoDetect is On");
    EXPECT_EQ(alert->singleButton()->titleForState(UIControlStateNormal), "Ok");
    answer(alert->singleButton());
    EXPECT_FALSE(tracker_->isAutoTrackOn_());
    EXPECT_EQ(inProgressNotices_, 0);
    EXPECT_EQ(eventCount("AutoTracker_startTrip"), 0);
    EXPECT_TRUE(storedTrips().empty());
}

struct QuestionCase {
    const char* name;
    bool startOn;
    bool ok;
    const char* message;
    bool endsOn;
    // Counted from SetUp on, so a case that begins with tracking on also includes whatever that
    // first switch posted.
    int notices;
};

TEST_F(AutoTrackerAlertTest, WhileDetectionIsOffTheButtonAsksAndOkSwitchesTracking) {
    const std::vector<QuestionCase> cases = {
        {"off, Ok", false, true, "Do you want to turn on Automatic Tracking?", true, 1},
        {"off, Cancel", false, false, "Do you want to turn on Automatic Tracking?", false, 0},
        {"on, Ok", true, true, "Do you want to turn off Automatic Tracking?", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Also replaces the window, so an alert left from the previous case cannot upset the count
        // in openAlert().
        freshCase();
        if (c.startOn) tracker_->startAutoTrack(nullptr);
        tracker_->checkAutoTracking(nullptr);
        auto alert = openAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->alertLabel()->text(), "Auto Tracking");
        EXPECT_EQ(alert->messageLabel()->text(), c.message);
        answer(c.ok ? alert->okButton() : alert->cancelButton());
        EXPECT_EQ(tracker_->isAutoTrackOn_(), c.endsOn);
        EXPECT_EQ(inProgressNotices_, c.notices);
    }
}
}  // namespace
