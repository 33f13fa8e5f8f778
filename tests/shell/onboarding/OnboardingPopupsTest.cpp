/*
 * Drives the two onboarding popups through opening, button presses and closing, stepping the
 * animation time by hand. Each closing is checked twice, once while the animation is still running
 * and once after it, because the view must stay in the window until the movement ends. The welcome
 * popup's stored status is checked through the user defaults.
 */
#include <gtest/gtest.h>

#include "platform/foundation/NSUserDefaults.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/ui/UIViewAnimation.h"
#include "shell/onboarding/OnboardingAlertView.h"
#include "shell/onboarding/WelcomePopupView.h"
#include "tests/support/ScreenKit.h"

namespace {

class OnboardingPopupsTest : public ScreenTest {};

TEST_F(OnboardingPopupsTest, TheAlertSpringsOpenAndOkShrinksItAway) {
    auto alert = OnboardingAlertView::create(window()->bounds());
    window()->addSubview(alert);
    auto panel = alert->popupView_.lock();
    // The newest recorded animation is the opening one only while nothing else has been animated,
    // so it is read straight after the alert is added.
    auto opening = UIViewAnimation::recorded().back();
    EXPECT_EQ(opening->kind(), UIViewAnimation::Kind::Spring);
    EXPECT_EQ(opening->duration(), 0.5);
    EXPECT_EQ(opening->damping(), 0.8);
    ASSERT_NE(opening->changeOf(*panel, "transform"), nullptr);
    EXPECT_EQ(std::get<CGAffineTransform>(opening->changeOf(*panel, "transform")->from),
              CGAffineTransformMakeScale(0.4, 0.4));
    EXPECT_EQ(panel->layer()->cornerRadius(), 10);
    screen::settle(0.5);
    screen::render();

    UITouchDriver::tapView(alert->okButton_.lock());
    // The two waits place the removal between 0.45 and 0.55 seconds after the tap.
    screen::settle(0.45);
    EXPECT_EQ(alert->superview(), window()) << "still closing";
    screen::settle(0.1);
    EXPECT_EQ(alert->superview(), nullptr);
}

TEST_F(OnboardingPopupsTest, TheWelcomeStatusStartsAsNoAndIsKept) {
    auto popup = WelcomePopupView::create(window()->bounds());
    auto& defaults = NSUserDefaults::standardUserDefaults();
    EXPECT_EQ(popup->getWelcomePopupViewStatus(), "No");
    EXPECT_EQ(defaults.stringForKey(WelcomePopupView::kStatusKey), "No") << "stored on first read";
    popup->setWelcomePopupView("Yes");
    // A second popup sees the value set through the first, so the status is kept in the user
    // defaults and not in the view.
    EXPECT_EQ(WelcomePopupView::create(window()->bounds())->getWelcomePopupViewStatus(), "Yes");
    defaults.setString(WelcomePopupView::kStatusKey, "");
    EXPECT_EQ(popup->getWelcomePopupViewStatus(), "No") << "an empty text counts as missing";
}

TEST_F(OnboardingPopupsTest, TheWelcomePopupIsEmptyUntilShownAndSlidesAwayOnGetStarted) {
    auto popup = WelcomePopupView::create(window()->bounds());
    window()->addSubview(popup);
    EXPECT_TRUE(popup->subviews().empty());
    popup->showPopup(true);
    screen::tap(popup->nextBtn_.lock());
    EXPECT_EQ(popup->scrollView_.lock()->contentOffset().x, popup->frame().size.width);

    popup->getStartedBtn_.lock()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    screen::settle(0.25);
    EXPECT_EQ(popup->superview(), window()) << "still sliding";
    // The transform already holds its final value while the slide is running; only the removal
    // waits for the end.
    EXPECT_EQ(popup->transform(), CGAffineTransformMakeTranslation(0, popup->frame().size.height));
    screen::settle(0.3);
    EXPECT_EQ(popup->superview(), nullptr);

    auto hidden = WelcomePopupView::create(window()->bounds());
    window()->addSubview(hidden);
    // Removal is immediate here, with no animation to settle. The popup is added to the window
    // first so that the missing superview proves something.
    hidden->showPopup(false);
    EXPECT_EQ(hidden->superview(), nullptr);
}

}  // namespace
