/*
 * Walks the Home screen's location button through one sequence: detection switched on, switched
 * off, a trip started by hand, then stopped by hand. Each state is checked by the pixels the
 * button draws, the name of its image or the question a click raises. The steps build on one
 * another, so their order matters: the manual start needs detection off, and the stop needs the
 * trip just started.
 */
#include <gtest/gtest.h>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "shell/popups/ZVAlertView.h"
#include "store/AppNotifications.h"
#include "store/AppSettingManager.h"
#include "tests/app/walker/WindowApp.h"
#include "tracking/detection/AutoTracker.h"
#include "trips/screen/TripViewCtrl.h"

namespace {

// The location button at the top left of Home: a person sees it, and can
// click it, only while it can start or stop a trip by hand.
class TrackButtonWalkTest : public WindowApp {
protected:
    // Null when the first tab holds no navigation controller or its root is another screen;
    // button() doesn't check for that, so a test asserts home() first.
    std::shared_ptr<TripViewCtrl> home() const {
        auto stack = std::dynamic_pointer_cast<UINavigationController>(tabs()->viewControllers().at(0));
        return stack ? std::dynamic_pointer_cast<TripViewCtrl>(stack->viewControllers().front()) : nullptr;
    }
    std::shared_ptr<UIButton> button() const {
        auto item = home()->navigationItem()->leftBarButtonItem();
        return item ? std::dynamic_pointer_cast<UIButton>(item->customView()) : nullptr;
    }
    // Looks the button up afresh on each call and needs it to exist; an empty name means no image
    // is set for the normal state.
    std::string imageName() const {
        auto image = button()->imageForState(UIControlStateNormal);
        return image ? image->resourceName() : "";
    }
    // As the settings' switch stores it.
    void switchDetection(bool on) {
        // The setting is stored before the notification is posted, so observers that read it see
        // the new value.
        AppSettingManager::setIsAutoDetect(on);
        NSNotificationCenter::defaultCenter().postNotificationName(kAutoDetectSwitchChanged);
        walker_->handle();
    }
    static std::shared_ptr<ZVAlertView> question() {
        auto alerts = screen::onScreen<ZVAlertView>();
        return alerts.empty() ? nullptr : alerts.front();
    }
};

TEST_F(TrackButtonWalkTest, TheButtonIsNeitherSeenNorClickedWhileDetectionIsOnAndShowsWhetherATripIsTracked) {
    clickTab(0);
    ASSERT_NE(home(), nullptr);
    auto shown = button();
    ASSERT_NE(shown, nullptr);
    // Kept in window coordinates, so the spot can be clicked by position even while the button
    // draws nothing.
    const CGRect place = shown->convertRect(shown->bounds(), nullptr);

    switchDetection(true);
    EXPECT_EQ(WindowWalker::pixelsDrawnBy(shown), 0) << "no crossed-out location while detection is on";
    walker_->click(CGPointMake(CGRectGetMidX(place), CGRectGetMidY(place)));
    EXPECT_EQ(question(), nullptr) << "a click where it stands asks nothing";
    renderAtPhoneScale("detection-on");

    switchDetection(false);
    EXPECT_GT(WindowWalker::pixelsDrawnBy(shown), 100);
    EXPECT_EQ(imageName(), AutoTracker::kImageOff);
    renderAtPhoneScale("detection-off");

    walker_->click(shown);
    auto ask = question();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->messageLabel()->text(), "Do you want to turn on Automatic Tracking?");
    walker_->click(ask->okButton());
    // Fatal, because the second click would otherwise ask to turn tracking on again.
    ASSERT_TRUE(home()->autoTracker()->isAutoTrackOn_());
    EXPECT_EQ(imageName(), AutoTracker::kImageOn)
        << "a trip tracked by hand shows the location found, not crossed out";
    EXPECT_GT(WindowWalker::pixelsDrawnBy(shown), 100);
    renderAtPhoneScale("tracking");

    walker_->click(shown);
    ask = question();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->messageLabel()->text(), "Do you want to turn off Automatic Tracking?");
    walker_->click(ask->okButton());
    EXPECT_FALSE(home()->autoTracker()->isAutoTrackOn_());
    EXPECT_EQ(imageName(), AutoTracker::kImageOff);
}

}  // namespace
