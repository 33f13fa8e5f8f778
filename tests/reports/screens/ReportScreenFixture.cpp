/*
 * Sets up and takes down the window, navigation root and user profile shared by the report screen
 * tests, and gives them helpers to look for text and to tap. The profile is a process-wide
 * instance, so it is reset on both sides of a test. SetUp has to run before window_ or root_ is
 * used.
 */
#include "tests/reports/screens/ReportScreenFixture.h"

#include <algorithm>

#include "account/profile/UserProfileData.h"
#include "platform/graphics/Bundle.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UITouchDriver.h"

void ReportScreenTest::SetUp() {
    ScreenTestOn<ReportTest>::SetUp();
    // The screens' images drawn from the icon set, so the pictures show them.
    Bundle::setDrawsMissingImages(true);
    UserProfileData::resetInstance();
    window_ = window();
    root_ = nav();
}

void ReportScreenTest::TearDown() {
    // The fixture lets go of its window and root before the base class tears down, so its own
    // references do not keep them alive through that step.
    window_.reset();
    root_.reset();
    ScreenTestOn<ReportTest>::TearDown();
    UserProfileData::resetInstance();
}

bool ReportScreenTest::showsText(const std::shared_ptr<UIView>& view, const std::string& text) {
    const auto shown = screen::texts(view);
    // Matches a whole text, not a part of one: "Date" is not found in "Select Date".
    return std::find(shown.begin(), shown.end(), text) != shown.end();
}

bool ReportScreenTest::tap(const std::shared_ptr<UIView>& view) {
    auto hit = UITouchDriver::tapView(view);
    // True only if the touch landed on the view or something inside it; no hit, or a hit on
    // another view, gives false.
    return hit && hit->isDescendantOfView(view);
}

void ReportScreenTest::tapBack(const std::shared_ptr<UIViewController>& screen) {
    auto item = screen->navigationItem()->leftBarButtonItem();
    // In a helper, a failed ASSERT returns from the helper alone; the calling test goes on.
    ASSERT_NE(item, nullptr);
    auto back = std::dynamic_pointer_cast<UIControl>(item->customView());
    ASSERT_NE(back, nullptr);
    // Fires the control's action directly, without the hit test that tap() relies on.
    back->sendActionsForControlEvents(UIControlEventTouchUpInside);
    settle();
}
