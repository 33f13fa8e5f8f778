/*
 * Checks the home screen of an empty store: its title and hint, and the automatic detection panel
 * that folds about two seconds after detection is on. Tests either show the screen with detection
 * preset, work its switch, or store the setting and post the notification as another screen would.
 * The seconds passed to screen::settle add up within a test, so each wait counts from the one
 * before.
 */
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UISwitch.h"
#include "store/AppNotifications.h"
#include "tests/trips/screen/TripScreenFixture.h"
#include "tracking/recording/TripUpdater.h"

namespace {
class EmptyTripScreenTest : public TripScreenTest {
protected:
    // Null until showEmpty() runs; panelShown() dereferences it, so showEmpty() has to come first.
    std::shared_ptr<NoTripMainView> empty_;
    void showEmpty(bool autoDetect) {
        // Stored before the screen is shown, so the panel's first state already follows it.
        AppSettingManager::setIsAutoDetect(autoDetect);
        auto screen = showTripScreen();
        empty_ = screen->noTripMainView();
    }
    bool panelShown() const {
        // Both must hold: an unhidden panel whose height is not the full one counts as folded.
        return !empty_->tripDetectView()->isHidden() &&
               empty_->tripDetectHeight()->constant() == NoTripMainView::kPanelHeight;
    }
};
}  // namespace

TEST_F(EmptyTripScreenTest, NoTripShowsTheEmptyScreenTitledHome) {
    auto screen = showTripScreen();
    EXPECT_FALSE(screen->noTripMainView()->isHidden());
    EXPECT_TRUE(screen->mainView()->isHidden());
    EXPECT_EQ(screen->navigationItem()->title(), "Home");
    EXPECT_EQ(screen->noTripMainView()->secondLabel()->attributedText()->string(),
              "Alternatively you can manually add a trip by tapping the \u2018+\u2019 button at the bottom.");
    screen::render();
}

TEST_F(EmptyTripScreenTest, SwitchingDetectionOnStoresItAndFoldsThePanelTwoSecondsLater) {
    showEmpty(false);
    ASSERT_TRUE(panelShown());
    int announced = 0;
    auto token = std::make_shared<int>();
    NSNotificationCenter::defaultCenter().addObserver(token, kAutoDetectSwitchChanged,
                                                      [&](const auto&) { ++announced; });
    empty_->autoDetectSwitch_()->setOn(true);
    empty_->autoDetectSwitch(empty_->autoDetectSwitch_());
    EXPECT_TRUE(AppSettingManager::isAutoDetect());
    EXPECT_EQ(announced, 1);
    // Just short of the two seconds; the next wait brings the total to 2.9, past them.
    screen::settle(1.9);
    EXPECT_TRUE(panelShown());
    screen::settle(1.0);
    EXPECT_TRUE(empty_->tripDetectView()->isHidden());
}

// Detection switched on and, within the two seconds, off again in the
// settings: the hide planned for the first state must not fold the panel of
// the second.
TEST_F(EmptyTripScreenTest, APendingHideDoesNotFoldThePanelOfALaterState) {
    showEmpty(false);
    AppSettingManager::setIsAutoDetect(true);
    NSNotificationCenter::defaultCenter().postNotificationName(kAutoDetectSwitchChanged);
    screen::settle(1.0);
    AppSettingManager::setIsAutoDetect(false);
    NSNotificationCenter::defaultCenter().postNotificationName(kAutoDetectSwitchChanged);
    // The first hide falls due at 2.0 s and this wait ends at 4.0 s, so a hide that was still
    // pending would have run.
    screen::settle(3.0);
    EXPECT_TRUE(panelShown());
    EXPECT_FALSE(empty_->autoDetectSwitch_()->isOn());
}

TEST_F(EmptyTripScreenTest, DetectionOnAtFirstShowFoldsThePanel) {
    showEmpty(true);
    EXPECT_TRUE(empty_->autoDetectSwitch_()->isOn());
    // No notification is posted here: showing the screen has to plan the fold itself.
    screen::settle(2.5);
    EXPECT_TRUE(empty_->tripDetectView()->isHidden());
}
