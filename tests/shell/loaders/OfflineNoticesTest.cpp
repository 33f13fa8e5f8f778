/*
 * Drives the offline banner, the connection observer and the offline notice through a fake network
 * status. A test changes the status, lets the main queue run with a settle of 0 and then reads
 * position, alpha and flag. The status at creation counts as well, so a test that starts offline
 * sets it before building the view. Banner and notice also affect the window level, which has to
 * be back to normal once they are out of sight.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/net/FakeNetworkStatus.h"
#include "platform/net/Reachability.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "shell/loaders/AlertBackgroundView.h"
#include "shell/loaders/DropDownPopup.h"
#include "shell/loaders/ZVNetworkChange.h"
#include "store/AppConstants.h"
#include "tests/support/ScreenKit.h"
#include "tests/support/TestEnvironment.h"

namespace {

class OfflineNoticeTest : public ScreenTestOn<DrivloTest> {
protected:
    // The fake source is installed after the base set-up and before a test builds its views, so
    // that they read the fake from their first look at the status.
    void SetUp() override {
        ScreenTestOn<DrivloTest>::SetUp();
        Reachability::setStatusSource(network_);
    }
    std::shared_ptr<DropDownPopup> makeBanner() {
        auto banner = DropDownPopup::create(CGRectMake(0, 0, window()->bounds().size.width, 30));
        window()->addSubview(banner);
        return banner;
    }
    // Whether the red bar lies in sight (slid down).
    static bool isDown(const std::shared_ptr<DropDownPopup>& banner) { return banner->bar()->frame().origin.y == 0; }

    // Built with the fixture, so it exists before SetUp hands it over. gtest makes a new fixture
    // for each test, which starts them all on WiFi.
    std::shared_ptr<FakeNetworkStatus> network_ = std::make_shared<FakeNetworkStatus>(ReachableViaWiFi);
};

TEST_F(OfflineNoticeTest, StartingOfflineSlidesTheBarDownAtOnceAndItGoesUpAfterTenSeconds) {
    network_->setStatus(NotReachable);
    auto banner = makeBanner();
    // Checked with no settle in between: the first state is applied while the banner is made and
    // added, not by a later notification.
    EXPECT_TRUE(isDown(banner));
    EXPECT_FALSE(banner->hasInet());
    EXPECT_EQ(banner->messageLbl()->text(), "No Internet");
    EXPECT_TRUE(banner->bar()->backgroundColor()->isEqual(UIColor::colorWithRed(1.0, 0.2, 0.2, 1)));
    EXPECT_EQ(banner->popupHt(), AppConstants::statusBarHeight() + 30);
    EXPECT_EQ(window()->windowLevel(), UIWindowLevelStatusBar + 1) << "the bar lies over the status bar";
    screen::settle(1);
    screen::render();

    // With the second already spent this reaches 9.5 s of the ten, so the bar is still down; one
    // more second passes the limit.
    screen::settle(DropDownPopup::kAutoHideSeconds - 1.5);
    EXPECT_TRUE(isDown(banner));
    screen::settle(1);
    EXPECT_FALSE(isDown(banner)) << "up by itself, still offline";
    EXPECT_EQ(window()->windowLevel(), UIWindowLevelNormal);
    EXPECT_FALSE(banner->hasInet());
}

TEST_F(OfflineNoticeTest, TheConnectionComingBackLiftsTheBarAndLosingItAgainBringsItDown) {
    auto banner = makeBanner();
    EXPECT_FALSE(isDown(banner));
    EXPECT_TRUE(banner->hasInet());

    network_->setStatus(NotReachable);
    screen::settle(0);
    EXPECT_TRUE(isDown(banner));
    // Mobile data counts as being connected just as WiFi does.
    network_->setStatus(ReachableViaWWAN);
    screen::settle(0);
    EXPECT_FALSE(isDown(banner)) << "up at once";
    EXPECT_TRUE(banner->hasInet());
    // Twice the auto-hide time, so a timer left from the first loss has run out before the
    // connection drops again.
    screen::settle(20);
    network_->setStatus(NotReachable);
    screen::settle(0);
    EXPECT_TRUE(isDown(banner)) << "a new notification brings it down again";
}

// Values outside the known statuses are sent once while the flag is true and once while it is
// false. A fallback to either fixed value would fail one of the two checks.
TEST_F(OfflineNoticeTest, AnUnknownStatusLeavesTheFlagAsItWas) {
    auto observer = ZVNetworkChange::create();
    EXPECT_TRUE(observer->hasInet()) << "right from creation";
    network_->setRawStatus(7);
    screen::settle(0);
    EXPECT_TRUE(observer->hasInet());
    network_->setStatus(NotReachable);
    screen::settle(0);
    EXPECT_FALSE(observer->hasInet());
    network_->setRawStatus(-1);
    screen::settle(0);
    EXPECT_FALSE(observer->hasInet());
}

TEST_F(OfflineNoticeTest, TheOfflineNoticeFadesWithTheConnectionAndItsCloseButtonRemovesIt) {
    struct Delegate : AlertBackgroundViewDelegate {
        int closed = 0;
        void didCloseAlertBackgroundView() override { ++closed; }
    };
    auto delegate = std::make_shared<Delegate>();
    network_->setStatus(NotReachable);
    auto notice = AlertBackgroundView::create(window()->bounds());
    notice->setDelegate_(delegate);
    notice->setMessage("You are offline. Trips are still recorded.");
    window()->addSubview(notice);
    EXPECT_EQ(notice->alpha(), 1);
    screen::settle();
    screen::render();

    network_->setStatus(ReachableViaWiFi);
    screen::settle(0);
    EXPECT_EQ(notice->alpha(), 0);
    EXPECT_EQ(window()->windowLevel(), UIWindowLevelNormal);
    // A view with alpha 0 gets no touches in UIKit, so the connection is dropped again before the
    // close button is tapped.
    network_->setStatus(NotReachable);
    screen::settle(0);
    screen::tap(notice->closeButton());
    EXPECT_EQ(delegate->closed, 1);
    EXPECT_EQ(notice->superview(), nullptr);
}

}  // namespace
