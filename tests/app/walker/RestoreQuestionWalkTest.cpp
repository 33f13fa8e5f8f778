/*
 * Opens a backup URL in the running application and measures the alert that asks about it, once
 * for each layout. The label's height is held against what its text needs, then the label, button
 * row and panel are compared on the screen, and Escape ends the question.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/UIApplication.h"
#include "platform/ui/UILabel.h"
#include "shell/popups/ZVCustomAlertView.h"
#include "tests/app/walker/LayoutWindowApp.h"

namespace {

class RestoreQuestionWalkTest : public LayoutWindowApp {};

// Opening a backup asks before it replaces the trips; the question is read
// whole, its last line above the buttons, phone and tablet.
TEST_P(RestoreQuestionWalkTest, TheQuestionShowsItsLastLine) {
    app_->openURL(UIApplication::sharedApplication(), "/tmp/trips.dlb", {});
    screen::settle(1);
    walker_->handle();
    // The predicate has already matched the type, so the static cast is enough; a null result
    // passes through it to the assertion.
    auto alert = std::static_pointer_cast<ZVCustomAlertView>(
        walker_->shown([](const UIView& view) { return dynamic_cast<const ZVCustomAlertView*>(&view) != nullptr; }));
    ASSERT_NE(alert, nullptr);
    auto message = alert->messageLabel();
    EXPECT_TRUE(message->text().ends_with("replace them with the trips from the email backup.")) << message->text();
    const CGRect place = message->frame();
    // Measured at the label's own width, because the width decides where lines wrap and so how
    // tall the text is.
    const CGFloat needed = message->sizeThatFits(CGSizeMake(place.size.width, 0)).height;
    EXPECT_GE(place.size.height, needed) << "every line of the question has room";
    // These views have different parents, so their bounds are converted to window coordinates
    // before being compared.
    const CGRect shown = message->convertRect(message->bounds(), nullptr);
    const CGRect row = alert->bottomView()->convertRect(alert->bottomView()->bounds(), nullptr);
    const CGRect panel = alert->popupView()->convertRect(alert->popupView()->bounds(), nullptr);
    EXPECT_LE(CGRectGetMaxY(shown), row.origin.y) << "the last line lies above the buttons";
    // A union equal to the panel means the row adds nothing to it: a row ending 10 points below
    // the panel would make the union 10 taller.
    EXPECT_EQ(CGRectUnion(panel, row), panel) << "the buttons lie in the panel";
    const CGRect screenArea = UIScreen::mainScreen().bounds();
    EXPECT_EQ(CGRectUnion(screenArea, panel), screenArea) << "the panel lies on the screen";
    renderAtPhoneScale("restore-question");
    walker_->press(SDLK_ESCAPE);
    screen::settle(1);
    EXPECT_EQ(alert->superview(), nullptr) << "Escape answers No";
}

INSTANTIATE_TEST_SUITE_P(Layouts, RestoreQuestionWalkTest, ::testing::Values(Layout::Phone, Layout::Tablet),
                         LayoutWindowApp::layoutName);

}  // namespace
