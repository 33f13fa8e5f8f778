#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/launch/AppScreens.h"
#include "app/replay/SampleDrive.h"
#include "app/replay/WindowDrive.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/location/SyntheticFixSource.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UISwitch.h"
#include "platform/ui/UITabBar.h"
#include "platform/window/ScreenWindow.h"
#include "tests/app/walker/AppWindowTest.h"
#include "tracking/detection/AutoDetector.h"
#include "trips/screen/TripViewCtrl.h"

namespace {

// A signed-in person's application in its window (SDL's dummy display), as
// `drivlo app` shows it; every click goes in through SDL's event queue.
class DetectionSettingWindowTest : public AppWindowTest {
protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(launchSignedUpInWindow());
    }

    std::shared_ptr<TripViewCtrl> tripScreen() const { return AppScreens::tripScreenOf(*app_->rootController()); }
    bool detecting() const {
        auto timer = tripScreen()->autoDetector()->locUpdateTimer_();
        return timer && timer->isValid();
    }
    // What the next launch would read: the settings file as it is on disk now,
    // as a kill at this moment would leave it.
    static std::optional<bool> storedDetection() {
        NSUserDefaults file(Container::preferencesDirectory() / "drivlo.settings.json");
        if (!file.hasKey("kAutoDetect")) return std::nullopt;
        return file.boolForKey("kAutoDetect");
    }
};

// With automatic detection switched off in the settings, the window follows
// the person's choice: the trip screen's start button starts a trip by hand.
// A drive replayed in the window detects on its own for the run, and the
// setting on disk stays off throughout, so a kill leaves nothing switched on.
TEST_F(DetectionSettingWindowTest, TheWindowLeavesTheDetectionSettingAsThePersonSetIt) {
    // The person switches detection off in the settings tab.
    clickTab(4);
    auto toggle = std::dynamic_pointer_cast<UISwitch>(
        walker_->shown([](const UIView& view) { return dynamic_cast<const UISwitch*>(&view) != nullptr; }));
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(toggle->isOn()) << "a sign-up switches detection on";
    walker_->click(toggle);
    ASSERT_EQ(storedDetection(), std::optional<bool>(false));
    clickTab(0);

    struct Case {
        const char* name;
        bool replayed;  // `drivlo app --replay FILE`, else plain `drivlo app`
        bool detects;
        // What the trip screen's start button answers; nothing: the button is
        // withdrawn while detection runs.
        const char* answer;
    };
    for (const Case& c : {Case{"drivlo app", false, false, "Do you want to turn on Automatic Tracking?"},
                          Case{"drivlo app --replay", true, true, nullptr}}) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<LocationSource> source;
        if (c.replayed) source = SyntheticFixSource::withFixes(SampleDrive::fixes(NSDate::date().dateByAddingTimeInterval(60)));
        // As `drivlo app` begins once the main interface exists.
        auto drive = WindowDrive::begin(tripScreen(), app_->tickInitializer(), source, std::nullopt);
        screen::settle(31);  // past the next tick
        walker_->handle();
        EXPECT_EQ(detecting(), c.detects);
        EXPECT_EQ(storedDetection(), std::optional<bool>(false)) << "killed now, the next launch would read this";

        auto start = tripScreen()->navigationItem()->leftBarButtonItem();
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->isEnabled(), c.answer != nullptr);
        if (c.answer) {
            // The button shown at the left of the trip tab's navigation bar.
            auto shownButton = walker_->shown([](const UIView& view) {
                if (!dynamic_cast<const UIButton*>(&view)) return false;
                for (auto above = view.superview(); above; above = above->superview())
                    if (std::dynamic_pointer_cast<UINavigationBar>(above))
                        return view.convertRect(view.bounds(), above).origin.x < above->bounds().size.width / 3;
                return false;
            });
            ASSERT_NE(shownButton, nullptr);
            walker_->click(shownButton);
            EXPECT_FALSE(walker_->shown("AutoDetect is On")) << "detection is off";
            EXPECT_NE(walker_->shown(c.answer), nullptr);
            auto cancel = walker_->shown("Cancel");
            ASSERT_NE(cancel, nullptr);
            walker_->click(cancel);
        }

        drive.reset();
        screen::settle(31);
        walker_->handle();
        EXPECT_FALSE(detecting()) << "after the run detection follows the setting";
        EXPECT_EQ(storedDetection(), std::optional<bool>(false));
    }
}

}  // namespace
