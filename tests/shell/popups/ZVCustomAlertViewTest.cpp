/*
 * Checks the alert whose caller adds it to the window and decides when it closes. Tapping a button
 * reports a number to the handler, 1 for the default button and 0 for cancel, and does nothing
 * more; the handler has to ask for the close. The tests also cover the opening from half size, the
 * button row with and without a cancel title, and the optional title image. As with the other
 * popups, the end of an animation is reached by advancing the run loop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITouchDriver.h"
#include "shell/popups/ZVCustomAlertView.h"
#include "tests/shell/popups/PopupFixture.h"

namespace {

class ZVCustomAlertViewTest : public PopupTest {
protected:
    std::shared_ptr<ZVCustomAlertView> showAlert(const std::string& cancelTitle) {
        auto alert = ZVCustomAlertView::create();
        alert->alertWithTitle("Restore", "Replace your trips with the backup?", "Restore", cancelTitle);
        // The alert does not attach itself; the helper puts it on the window after its texts are
        // set.
        window_->addSubview(alert);
        return alert;
    }
};

TEST_F(ZVCustomAlertViewTest, OpensFromHalfSizeOverTheKeyWindow) {
    auto alert = showAlert("Cancel");
    EXPECT_EQ(alert->frame(), window_->frame());
    EXPECT_EQ(alert->bgView()->frame(), alert->frame());
    auto shadow = alert->shadowView();
    EXPECT_FLOAT_EQ(shadow->layer()->shadowOpacity(), 0.5F);
    EXPECT_EQ(shadow->layer()->shadowRadius(), 5);
    EXPECT_EQ(shadow->layer()->shadowOffset(), CGSizeMake(0, 0.25));
    EXPECT_EQ(shadow->layer()->cornerRadius(), 5);
    EXPECT_EQ(alert->cancelButton()->layer()->borderWidth(), 0.3);
    EXPECT_TRUE(alert->cancelButton()->layer()->borderColor()->isEqual(UIColor::colorWithWhite(0.7, 1)));
    EXPECT_EQ(alert->titleLabel()->text(), "Restore");
    EXPECT_EQ(alert->messageLabel()->text(), "Replace your trips with the backup?");
    EXPECT_EQ(alert->defaultButton()->titleForState(UIControlStateNormal), "Restore");
    EXPECT_EQ(alert->cancelButton()->titleForState(UIControlStateNormal), "Cancel");

    auto opening = lastAnimation();
    EXPECT_EQ(opening->kind(), UIViewAnimation::Kind::Spring);
    EXPECT_EQ(opening->duration(), 0.5);
    EXPECT_EQ(opening->damping(), 0.8);
    EXPECT_EQ(opening->initialVelocity(), 0.5);
    // Panel and shadow are separate views, so both must grow together from half size or the shadow
    // would come loose from the panel.
    for (const auto& part : {alert->popupView(), shadow}) {
        EXPECT_EQ(changed<CGAffineTransform>(opening, part, "transform", false), CGAffineTransformMakeScale(0.5, 0.5));
        EXPECT_EQ(part->transform(), CGAffineTransformIdentity);
    }
    EXPECT_EQ(changed<double>(opening, shadow, "opacity", false), 0);
    EXPECT_EQ(shadow->alpha(), 1);
    EXPECT_TRUE(alert->bgView()->backgroundColor()->isEqual(UIColor::colorWithWhite(0, 0.3)));
}

TEST_F(ZVCustomAlertViewTest, WithoutACancelTitleTheDefaultButtonTakesTheRow) {
    struct Case {
        std::string cancelTitle;
        CGFloat cancelWidth;
    };
    for (const auto& c : {Case{"Cancel", 140}, Case{"", 0}}) {
        auto alert = showAlert(c.cancelTitle);
        const CGFloat row = alert->bottomView()->bounds().size.width;
        EXPECT_EQ(alert->cancelButton()->frame().size.width, c.cancelWidth) << c.cancelTitle;
        // The default button starts where cancel ends and fills the rest: with a cancel title it
        // begins at 140 and is the row less 140 wide, without one it begins at 0 and takes the
        // whole row.
        EXPECT_EQ(alert->defaultButton()->frame(), CGRectMake(c.cancelWidth, 0, row - c.cancelWidth, 44));
        // The row stays that way through later layout passes.
        alert->layoutIfNeeded();
        EXPECT_EQ(alert->cancelButton()->frame().size.width, c.cancelWidth);
    }
}

TEST_F(ZVCustomAlertViewTest, ButtonsReportAndOnlyTheHandlerCloses) {
    struct Case {
        std::shared_ptr<UIButton> (ZVCustomAlertView::*button)() const;
        long number;
    };
    for (const auto& c : {Case{&ZVCustomAlertView::defaultButton, 1}, Case{&ZVCustomAlertView::cancelButton, 0}}) {
        auto alert = showAlert("Cancel");
        // Lets the 0.5 s opening finish before the button is tapped.
        advance(0.5);
        std::vector<long> reported;
        alert->setActionHandler([&](long number) { reported.push_back(number); });
        auto button = (alert.get()->*c.button)();
        EXPECT_EQ(UITouchDriver::tapView(button), button);
        // Far longer than the closing animation, so the alert would be gone by now if the tap
        // alone closed it.
        advance(2);
        EXPECT_EQ(reported, std::vector<long>{c.number});
        EXPECT_EQ(alert->superview(), window_);

        // The alert keeps this handler, so a strong pointer inside it would make the alert own
        // itself and stay in memory.
        std::weak_ptr<ZVCustomAlertView> weak = alert;
        alert->setActionHandler([weak](long) {
            if (auto me = weak.lock()) me->closeAlertView();
        });
        // The same button again, now with a handler that closes; the animation must be recorded
        // before the tap returns.
        UITouchDriver::tapView(button);
        auto closing = lastAnimation();
        EXPECT_EQ(closing->kind(), UIViewAnimation::Kind::Spring);
        EXPECT_EQ(changed<CGAffineTransform>(closing, alert->popupView(), "transform"),
                  CGAffineTransformMakeScale(0.4, 0.4));
        EXPECT_EQ(alert->shadowView()->alpha(), 0);
        EXPECT_EQ(alert->popupView()->alpha(), 0);
        // Closing takes 0.5 s, and the alert stays in the window until the last 0.01 s has passed.
        advance(0.49);
        EXPECT_EQ(alert->superview(), window_);
        advance(0.01);
        EXPECT_EQ(alert->superview(), nullptr);
    }
}

TEST_F(ZVCustomAlertViewTest, TitleImageShowsOnRequest) {
    auto alert = showAlert("Cancel");
    // Ends by hiding it again, so the call must work in both directions and not just reveal the
    // image.
    for (bool show : {false, true, false}) {
        alert->showTitleImage(show);
        EXPECT_EQ(alert->titleImageView()->isHidden(), !show);
    }
}

}  // namespace
