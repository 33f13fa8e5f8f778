/*
 * Checks the two-style alert: a question with two buttons or a message with one, its opening and
 * closing, its taps, its layout and its rendered picture. The helper creates an alert, fills it,
 * shows it and collects the answers in a list shared by the whole test, so tests that show several
 * alerts clear that list between them. Taps go through screen coordinates, so hit testing decides
 * which view receives them. Timing is driven by hand in steps that match the 0.2 s animations.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/SystemLog.h"
#include "platform/graphics/UIImage.h"
#include "platform/graphics/ViewRenderer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UITouchDriver.h"
#include "shell/popups/ZVAlertView.h"
#include "tests/shell/popups/PopupFixture.h"

namespace {

class ZVAlertViewTest : public PopupTest {
protected:
    std::shared_ptr<ZVAlertView> showAlert(long style) {
        auto alert = ZVAlertView::create();
        alert->alertWithTitle("Warning", "Delete this trip?", "Ok", "Cancel", style,
                              [this](bool yes) { answers_.push_back(yes); });
        alert->show();
        return alert;
    }
    // Taps the screen where `view`'s middle lies.
    std::shared_ptr<UIView> tapMiddleOf(const std::shared_ptr<UIView>& view) {
        // Converting to a null view gives window coordinates, which match screen coordinates here
        // because the window fills the screen from its origin.
        const CGRect frame = view->convertRect(view->bounds(), nullptr);
        // Returns the view that took the tap, which need not be the one passed in.
        return UITouchDriver::tapScreen(CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame)));
    }
    std::vector<bool> answers_;
};

TEST_F(ZVAlertViewTest, StyleOneAsksAndAnyOtherStyleTells) {
    struct Case {
        long style;
        bool question;
    };
    // Only 1 means a question; zero, a larger number and a negative one all fall back to the
    // single-button message.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        auto alert = showAlert(c.style);
        EXPECT_EQ(alert->alertLabel()->text(), "Warning");
        EXPECT_EQ(alert->messageLabel()->text(), "Delete this trip?");
        EXPECT_EQ(alert->okButton()->titleForState(UIControlStateNormal), "Ok");
        EXPECT_EQ(alert->cancelButton()->titleForState(UIControlStateNormal), "Cancel");
        EXPECT_EQ(alert->okButton()->isHidden(), !c.question) << c.style;
        EXPECT_EQ(alert->cancelButton()->isHidden(), !c.question) << c.style;
        EXPECT_EQ(alert->singleButton()->isHidden(), c.question) << c.style;
        // In a question the hidden single button is left without a title; in a message it carries
        // the OK title.
        EXPECT_EQ(alert->singleButton()->titleForState(UIControlStateNormal), c.question ? "" : "Ok") << c.style;
    }
}

TEST_F(ZVAlertViewTest, OpensOverTheTopScreensWindow) {
    auto alert = showAlert(1);
    EXPECT_EQ(alert->superview(), window_);
    EXPECT_EQ(alert->frame(), UIScreen::mainScreen().bounds());
    // The backdrop is the alert's one direct child, and the panel hangs below it.
    ASSERT_EQ(alert->subviews().size(), 1u);
    EXPECT_EQ(alert->subviews()[0], alert->bgView());
    EXPECT_EQ(alert->bgView()->frame(), alert->bounds());
    EXPECT_TRUE(alert->backgroundColor()->isEqual(UIColor::clearColor()));

    auto panel = alert->popupView();
    EXPECT_TRUE(panel->isDescendantOfView(alert->bgView()));
    EXPECT_EQ(panel->layer()->cornerRadius(), 15);
    EXPECT_TRUE(panel->backgroundColor()->isEqual(UIColor::colorWithWhite(247.0 / 255.0, 1)));
    EXPECT_FLOAT_EQ(panel->layer()->shadowOpacity(), 0.1F);
    EXPECT_EQ(panel->layer()->shadowRadius(), 0.25);
    EXPECT_EQ(panel->layer()->shadowOffset(), CGSizeMake(0, 0.25));

    auto opening = lastAnimation();
    EXPECT_EQ(opening->kind(), UIViewAnimation::Kind::Plain);
    EXPECT_EQ(opening->duration(), 0.2);
    EXPECT_EQ(opening->delay(), 0);
    EXPECT_EQ(UIViewAnimationOptionsCurve(opening->options()), UIViewAnimationOptionCurveEaseInOut);
    // The alert grows from 0.4 of its size and fades in. Both ends come from the record, as the
    // views already hold the final values.
    EXPECT_EQ(changed<CGAffineTransform>(opening, panel, "transform", false), CGAffineTransformMakeScale(0.4, 0.4));
    EXPECT_EQ(changed<CGAffineTransform>(opening, panel, "transform"), CGAffineTransformIdentity);
    EXPECT_EQ(changed<double>(opening, panel, "opacity", false), 0);
    EXPECT_EQ(changed<double>(opening, panel, "opacity"), 1);
    auto backdrop = changed<std::shared_ptr<UIColor>>(opening, alert->bgView(), "backgroundColor");
    EXPECT_TRUE(backdrop->isEqual(UIColor::colorWithWhite(0, 0.5)));
}

TEST_F(ZVAlertViewTest, EachButtonAnswersThenTheAlertClosesOnTheClock) {
    struct Case {
        long style;
        // A pointer to the getter, because the alert whose button is wanted does not exist until
        // the loop body runs.
        std::shared_ptr<UIButton> (ZVAlertView::*button)() const;
        bool answer;
        // The line the tap writes to the system log; empty means that nothing may be logged.
        std::optional<std::string> logged;
    };
    const Case cases[] = {
        {1, &ZVAlertView::okButton, true, "Yes"},
        {1, &ZVAlertView::cancelButton, false, std::nullopt},
        {0, &ZVAlertView::singleButton, true, "Ok"},
    };
    for (const auto& c : cases) {
        // The list outlives each pass, so without this the previous case's answer would be counted
        // too.
        answers_.clear();
        auto alert = showAlert(c.style);
        // Lets the 0.2 s opening finish, so the last recorded animation after the tap is the
        // closing one at full length.
        advance(0.2);
        // Captures just the tap, so lines logged while the alert was being shown do not count.
        SystemLog::startCapture();
        auto button = (alert.get()->*c.button)();
        EXPECT_EQ(tapMiddleOf(button), button);
        SystemLog::stopCapture();
        // The answer arrives within the tap itself; no time has passed on the clock yet.
        EXPECT_EQ(answers_, std::vector<bool>{c.answer});
        EXPECT_EQ(SystemLog::captured(), c.logged ? std::vector<std::string>{*c.logged} : std::vector<std::string>{});
        tapMiddleOf(button);  // a second tap while it closes answers nothing
        EXPECT_EQ(answers_.size(), 1u);

        auto closing = lastAnimation();
        EXPECT_EQ(closing->duration(), 0.2);
        EXPECT_EQ(changed<double>(closing, alert->popupView(), "opacity"), 0);
        EXPECT_EQ(changed<CGAffineTransform>(closing, alert->popupView(), "transform"),
                  CGAffineTransformMakeScale(0.4, 0.4));
        EXPECT_TRUE(alert->bgView()->backgroundColor()->isEqual(UIColor::clearColor()));
        // The alert leaves the window when the closing animation ends: present at 0.19 s, gone at
        // 0.2.
        advance(0.19);
        EXPECT_EQ(alert->superview(), window_);
        advance(0.01);
        EXPECT_EQ(alert->superview(), nullptr);
    }
}

TEST_F(ZVAlertViewTest, OnlyVisibleButtonsTakeTaps) {
    // A message: the hidden Cancel lies over the single button's left half.
    auto message = showAlert(0);
    // Aims at the hidden button's middle and expects the single button to answer, so a hidden view
    // must let the touch through to the one beneath it.
    EXPECT_EQ(tapMiddleOf(message->cancelButton()), message->singleButton());
    EXPECT_EQ(answers_, std::vector<bool>{true});
    // Lets the message close and leave the window before the question goes up.
    advance(1);

    // A tap on the backdrop answers nothing and leaves the question up.
    answers_.clear();
    auto question = showAlert(1);
    // This point is near the screen's corner, well outside the centred panel.
    UITouchDriver::tapScreen(CGPointMake(10, 10));
    advance(1);
    EXPECT_TRUE(answers_.empty());
    EXPECT_EQ(question->superview(), window_);
}

TEST_F(ZVAlertViewTest, ThePanelTakesItsMessagesHeightUpToWhatTheScreenHolds) {
    std::string endless;
    for (int i = 0; i < 80; ++i) endless += "Every trip of the year will be removed from this device. ";
    struct Case {
        const char* name;
        std::string message;
        long style;
    };
    const Case cases[] = {
        {"no message", "", 0},
        {"one line", "Delete this trip?", 1},
        {"paragraphs", "Are you sure you want to delete?\n\nBy deleting your account, your account details will be "
                       "deleted permanently.", 1},
        {"longer than the screen", endless, 0},
    };
    const CGFloat screenHeight = UIScreen::mainScreen().bounds().size.height;
    // Filled by the first case with a message, so the one-line case must stay ahead of the longer
    // ones in the table.
    CGFloat oneLine = 0;  // the message box of a one-line message
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto alert = ZVAlertView::create();
        alert->alertWithTitle("Warning", c.message, "Ok", "Cancel", c.style, [](bool) {});
        alert->show();
        advance(0.2);
        auto panel = alert->popupView();
        auto message = alert->messageLabel();
        auto button = c.style == 1 ? alert->okButton() : alert->singleButton();
        // Measured inside the panel, like the button frames below; the position on screen needs
        // the conversion that follows.
        const CGRect box = message->frame();
        const CGFloat text = message->contentSize().height;

        // The panel lies whole in the middle of the screen, its buttons at its foot
        // right under the message.
        const CGRect shown = panel->convertRect(panel->bounds(), nullptr);
        EXPECT_NEAR(CGRectGetMidY(shown), screenHeight / 2, 0.5);
        EXPECT_GE(shown.origin.y, ZVAlertView::kPanelMargin - 0.5);
        // The button's lower edge is the panel's lower edge, so the panel's height is the
        // message's bottom, a gap of 12 and the button's height.
        EXPECT_EQ(CGRectGetMaxY(button->frame()), panel->bounds().size.height);
        EXPECT_NEAR(button->frame().origin.y - CGRectGetMaxY(box), 12, 0.01);
        EXPECT_EQ(alert->cancelButton()->frame().origin.y, button->frame().origin.y);

        // With no text there is nothing to compare the box with; the height of an empty message is
        // checked after the loop.
        if (c.message.empty()) continue;
        if (oneLine == 0) oneLine = box.size.height;
        if (c.message == endless) {
            // As high as the screen lets it be; the rest of the message scrolls.
            EXPECT_NEAR(shown.size.height, screenHeight - 2 * ZVAlertView::kPanelMargin, 0.5);
            // The text is taller than its box, which is what makes the rest reachable by
            // scrolling.
            EXPECT_GT(text, box.size.height);
            EXPECT_EQ(message->contentOffset().y, 0) << "the message starts at its top";
        } else {
            // The whole message shows, with no room to spare under it.
            EXPECT_NEAR(box.size.height, text, 1);
        }
    }
    // An empty message keeps the room of one line.
    auto empty = ZVAlertView::create();
    empty->alertWithTitle("Alert", "", "Ok", "", 0, [](bool) {});
    // Checked without showing the alert: the layout is already done when the texts are set.
    EXPECT_EQ(empty->messageLabel()->frame().size.height, oneLine);
}

TEST_F(ZVAlertViewTest, RenderedAlertDimsTheScreenAroundItsPanel) {
    // At scale 1 a point is a pixel, so the picture has the screen's 390 by 844 size and the
    // coordinates below can be read as points.
    UIScreen::mainScreen().setScale(1);
    auto alert = ZVAlertView::create();
    alert->alertWithTitle("Alert", "", "Ok", "", 0, [](bool) {});
    alert->show();
    const auto path = (home() / "alert.png").string();
    // Rendered with no time advanced after show(), yet the colours expected below are those of the
    // fully open alert.
    ASSERT_EQ(ViewRenderer::renderWindowToPNG(window_, path), std::nullopt);

    auto picture = UIImage::imageWithContentsOfFile(path);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixelWidth(), 390);
    EXPECT_EQ(picture->pixelHeight(), 844);
    const RGBA8 corner = picture->pixelAt(2, 2);
    // Half of 255 is 127.5, so the tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(corner.r, 128, 1);  // white under black at half opacity
    EXPECT_EQ(corner.r, corner.g);
    EXPECT_EQ(corner.r, corner.b);
    EXPECT_EQ(corner.a, 255);
    // The exact middle of the screen, 390 / 2 by 844 / 2, falls on the panel, where its opaque
    // grey of 247 must show undimmed.
    EXPECT_EQ(picture->pixelAt(195, 422), (RGBA8{247, 247, 247, 255}));
}

}  // namespace
