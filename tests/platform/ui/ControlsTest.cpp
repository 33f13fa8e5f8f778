/*
 * Checks switches, buttons, labels, date pickers and refresh controls by setting them in code,
 * working them through UITouchDriver as a user would, and comparing their state with the events
 * they send. The handlers count or record each event, so a test can tell a user's change, which
 * sends one, from a change made in code or a touch on a disabled control, which sends none. The
 * fixture supplies a key window for the controls that are tapped. Label sizes depend on a text
 * measurer shared by the whole process, so the test that removes it puts it back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/TextMeasurer.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/TextMeasuring.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRefreshControl.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UISwitch.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

namespace {
// The base SetUp runs before the window is made. The picker and scroll view tests leave their
// controls out of the window, as the driver calls they use work without one.
class ControlsTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        window = UIWindow::create(CGRectMake(0, 0, 390, 844));
        window->makeKeyAndVisible();
    }
    std::shared_ptr<UIWindow> window;
};
}  // namespace

TEST_F(ControlsTest, ATapFlipsASwitchAndSendsValueChanged) {
    auto toggle = std::make_shared<UISwitch>(CGRectMake(20, 20, 200, 200));
    // The size asked for is ignored: a switch keeps the origin it is given and is always 51 by 31
    // here.
    EXPECT_EQ(toggle->frame(), CGRectMake(20, 20, 51, 31));
    window->addSubview(toggle);
    std::vector<bool> seen;
    toggle->addTarget(UIControlEventValueChanged, [&](const std::shared_ptr<UIControl>& sender) {
        seen.push_back(std::static_pointer_cast<UISwitch>(sender)->isOn());
    });

    UITouchDriver::tapView(toggle);
    UITouchDriver::tapView(toggle);
    // The handler reads isOn() while the event is being sent, so these values also show that the
    // state flips before the event goes out.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    toggle->setOn(true, true);  // in code: nothing is sent
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(seen.size(), 2u);

    toggle->setEnabled(false);
    UITouchDriver::tapView(toggle);
    // Still on from setOn() above: the tap on the disabled switch neither flipped it nor added to
    // seen.
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ControlsTest, ButtonsShowTheirStatesValuesAndSendTouchUpInside) {
    auto button = UIButton::buttonWithType(UIButtonTypeSystem);
    button->setFrame(CGRectMake(20, 100, 120, 44));
    window->addSubview(button);
    button->setTitle("Save", UIControlStateNormal);
    button->setTitle("Saving", UIControlStateHighlighted);
    auto red = UIColor::colorWithRed(1, 0, 0, 1);
    button->setTitleColor(red, UIControlStateDisabled);

    EXPECT_EQ(button->currentTitle(), "Save");
    // Compares the colours by value, through the pointers; the check against red further down
    // compares with the very object that was set.
    EXPECT_EQ(*button->currentTitleColor(), *button->tintColor());  // a system button's own colour
    button->setHighlighted(true);
    EXPECT_EQ(button->titleLabel()->text(), "Saving");
    // Highlighting is taken off before disabling, so that the next checks see the disabled state
    // by itself.
    button->setHighlighted(false);
    button->setEnabled(false);
    EXPECT_EQ(button->titleLabel()->text(), "Save");  // no disabled title: the normal one
    EXPECT_EQ(button->titleLabel()->textColor(), red);

    int taps = 0;
    button->addTarget(UIControlEventTouchUpInside, [&](const auto&) { ++taps; });
    // The disabled button is still the view the touch lands on; it just sends nothing, as the
    // count of 0 shows.
    EXPECT_EQ(UITouchDriver::tapView(button), button);  // its label does not take the touch
    EXPECT_EQ(taps, 0);
    button->setEnabled(true);
    UITouchDriver::tapView(button);
    EXPECT_EQ(taps, 1);

    // The title is laid out in the middle of the bounds.
    button->layoutIfNeeded();
    // The label's frame is in the button's own coordinates, so the middle of a 120 by 44 button is
    // (60, 22), wherever the button lies in the window. Half a point of leeway allows for
    // rounding.
    CGRect title = button->titleLabel()->frame();
    EXPECT_GT(title.size.width, 0);
    EXPECT_NEAR(CGRectGetMidX(title), 60, 0.5);
    EXPECT_NEAR(CGRectGetMidY(title), 22, 0.5);
}

TEST_F(ControlsTest, LabelSizeFollowsItsTextOnceMeasured) {
    auto label = std::make_shared<UILabel>();
    EXPECT_EQ(label->font()->pointSize(), 17);
    // An empty label takes no room at all, not even the height of a line.
    EXPECT_EQ(label->sizeThatFits(CGSizeMake(100, 100)), CGSizeZero);
    label->setText("Trip");
    // A zero size offered is no limit: the text still gets its full width.
    CGSize shortText = label->sizeThatFits(CGSizeZero);
    label->setText("Trip to the airport and back");
    CGSize longText = label->sizeThatFits(CGSizeMake(100, 0));
    EXPECT_GT(shortText.width, 0);
    EXPECT_GT(longText.width, shortText.width);  // one line, whatever the width offered
    EXPECT_EQ(longText.height, shortText.height);
    // Widths come back as whole points, rounded up so that the text is not cut short.
    EXPECT_EQ(longText.width, std::ceil(longText.width));

    // Zero lines means as many as the text needs, so now the offered width of 100 does limit it,
    // and the text wraps to three lines or more.
    label->setNumberOfLines(0);
    CGSize wrapped = label->sizeThatFits(CGSizeMake(100, 0));
    EXPECT_LE(wrapped.width, 100);
    EXPECT_GE(wrapped.height, 3 * shortText.height - 3);
    label->setNumberOfLines(2);
    EXPECT_NEAR(label->sizeThatFits(CGSizeMake(100, 0)).height, 2 * shortText.height, 2);

    label->setFont(UIFont::systemFontOfSize(34));
    label->setNumberOfLines(1);
    // 34 is twice the first font size, so the width should nearly double; 1.8 leaves room for
    // glyph widths that don't scale exactly.
    EXPECT_GT(label->sizeThatFits(CGSizeZero).width, 1.8 * longText.width);
    label->sizeToFit();
    EXPECT_EQ(label->frame().size, label->sizeThatFits(CGSizeZero));

    // Without the drawing library's measurer text takes no room.
    TextMeasuring::setMeasurer(nullptr);
    EXPECT_EQ(label->sizeThatFits(CGSizeZero), CGSizeZero);
    installTextMeasurer();
    EXPECT_GT(label->sizeThatFits(CGSizeZero).width, 0);
}

TEST_F(ControlsTest, DatePickerKeepsItsLimitsAndReportsSpins) {
    auto picker = std::make_shared<UIDatePicker>();
    // Exact equality needs a clock that stands still between the picker's reading and this one.
    EXPECT_EQ(picker->date(), NSDate::date());
    const NSDate min = NSDate::dateWithTimeIntervalSince1970(1388534400);  // 2014-01-01 00:00 UTC
    picker->setMinimumDate(min);
    // 1000 seconds after 1970 lies before the minimum, so the date is pulled up to the limit
    // instead of being refused.
    picker->setDate(NSDate::dateWithTimeIntervalSince1970(1000));
    EXPECT_EQ(picker->date(), min);

    int changes = 0;
    // Added after the dates set in code, and before the spins that are to be counted.
    picker->addTarget(UIControlEventValueChanged, [&](const auto&) { ++changes; });
    picker->setMinuteInterval(5);
    picker->setMinuteInterval(7);  // does not divide an hour: ignored
    EXPECT_EQ(picker->minuteInterval(), 5);
    picker->setDatePickerMode(UIDatePickerModeTime);
    EXPECT_TRUE(UITouchDriver::spinDatePicker(
        picker, NSDate::dateWithTimeIntervalSince1970(DrivloTest::kStartTime + 7 * 60 + 13)));
    // 7 minutes 13 seconds past the start goes down to the 5-minute step: 437 seconds become 300.
    EXPECT_EQ(picker->date().timeIntervalSince1970(), DrivloTest::kStartTime + 5 * 60);
    EXPECT_EQ(changes, 1);

    // Date wheels keep the time of day.
    picker->setDatePickerMode(UIDatePickerModeDate);
    UITouchDriver::spinDatePicker(picker, NSDate::dateWithTimeIntervalSince1970(DrivloTest::kStartTime + 3 * 86400));
    // The date spun to has no minutes past the start time, yet the 5 minutes from the time wheels
    // stay: only the day moves.
    EXPECT_EQ(picker->date().timeIntervalSince1970(), DrivloTest::kStartTime + 3 * 86400 + 5 * 60);

    picker->setValue(UIColor::blackColor(), "textColor");
    EXPECT_EQ(*picker->textColor(), *UIColor::blackColor());
    picker->setEnabled(false);
    // The driver reports that a disabled picker can't be spun. The count below stays at 2, one for
    // each successful spin.
    EXPECT_FALSE(UITouchDriver::spinDatePicker(picker, min));
    EXPECT_EQ(changes, 2);
}

TEST_F(ControlsTest, PullingATableDownStartsItsRefreshControlOnce) {
    auto scroll = std::make_shared<UIScrollView>(CGRectMake(0, 0, 320, 400));
    scroll->setContentSize(CGSizeMake(320, 2000));
    // Placed just above the content, from y -50 to 0, so it comes into sight only when the content
    // is pulled down.
    auto refresh = std::make_shared<UIRefreshControl>(CGRectMake(0, -50, 320, 50));
    scroll->addSubview(refresh);
    int pulls = 0;
    refresh->addTarget(UIControlEventValueChanged, [&](const auto&) { ++pulls; });

    EXPECT_TRUE(UITouchDriver::pullToRefresh(scroll));
    EXPECT_TRUE(refresh->isRefreshing());
    EXPECT_EQ(scroll->contentOffset(), CGPointZero);     // back at the top once let go
    EXPECT_FALSE(UITouchDriver::pullToRefresh(scroll));  // still refreshing
    refresh->endRefreshing();
    EXPECT_TRUE(UITouchDriver::pullToRefresh(scroll));
    // Three pulls but two events: the one made while refreshing sent nothing, and endRefreshing()
    // made the control ready again.
    EXPECT_EQ(pulls, 2);
}
