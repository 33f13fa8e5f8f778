/*
 * Checks three date popups: a selection panel with date and time rows, a date sheet, and a picker
 * that grows out of a table cell. Each test opens a popup in the window, turns its wheel or taps
 * its buttons, and then looks at what was reported. One recorder acts as the delegate for all
 * three kinds, so a vector of dates shows both the value and the number of reports. Closing takes
 * time, so tests let the screen settle before they expect a popup to have left the window.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/UIButton.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITouchDriver.h"
#include "shell/dates/ZVDatePickerView.h"
#include "shell/dates/ZVDatePickerView2.h"
#include "shell/dates/ZVDateSelectionView.h"
#include "store/ZVDateTimeUtils.h"
#include "tests/support/ScreenKit.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Every date a popup reported, in order.
struct Reports : ZVDateSelectionViewDelegate, ZVDatePickerView2Delegate, ZVDatePickerViewDelegate {
    // Both callbacks add to the same vector, so the tests need not care which one a popup uses.
    void didDateSelected(NSDate date) override { dates.push_back(date); }
    void didSelectedDate(NSDate date) override { dates.push_back(date); }
    std::vector<NSDate> dates;
};

class DatePopupTest : public ScreenTestOn<DrivloTest> {
protected:

    // The start date and delegate are set before the popup enters the window. With no start date,
    // setDate is not called at all and the popup falls back to its own default.
    std::shared_ptr<ZVDateSelectionView> openSelection(std::optional<NSDate> start) {
        auto popup = ZVDateSelectionView::create(window()->bounds(), CGRectMake(0, 200, 390, 50));
        if (start) popup->setDate(*start);
        popup->setDelegate_(reports_);
        window()->addSubview(popup);
        screen::settle();
        return popup;
    }
    // 2024-03-10 08:15 in New York (EDT from that day on: 12:15 UTC).
    static constexpr NSDate kTripStart = NSDate::dateWithTimeIntervalSince1970(1710072900);

    std::shared_ptr<Reports> reports_ = std::make_shared<Reports>();
};

TEST_F(DatePopupTest, OpenedWithoutADateTheSelectionShowsAndReportsNow) {
    // Read before the popup exists and later compared for exact equality with the reported date,
    // which relies on the test clock standing still.
    const NSDate opened = NSDate::date();
    auto popup = openSelection(std::nullopt);
    EXPECT_EQ(popup->dateLbl()->text(), "15-Mar-2024");
    EXPECT_EQ(popup->timeLbl()->text(), "8:00 AM");
    // A false flag means the date row is active: the wheel shows dates, and the time row is dimmed
    // to half opacity.
    EXPECT_FALSE(popup->dateType());
    EXPECT_EQ(popup->datePicker()->datePickerMode(), UIDatePickerModeDate);
    EXPECT_EQ(popup->timeView()->alpha(), 0.5);
    EXPECT_EQ(popup->datePicker()->datePickerStyle(), UIDatePickerStyleWheels);
    screen::render();
    screen::tap(popup->saveButton());
    ASSERT_EQ(reports_->dates.size(), 1u);
    EXPECT_EQ(reports_->dates[0], opened);
    screen::settle();
    EXPECT_EQ(popup->superview(), nullptr) << "closed and removed after Save";
}

TEST_F(DatePopupTest, TheTimeRowSwitchesTheWheelAndSaveReportsTheEarlierDateWithTheNewTime) {
    auto popup = openSelection(kTripStart);
    EXPECT_EQ(popup->dateLbl()->text(), "10-Mar-2024");
    EXPECT_EQ(popup->timeLbl()->text(), "8:15 AM");
    // The user picks the 12th first, then the time.
    const NSDate twelfth = NSDate::dateWithTimeIntervalSince1970(1710072900 + 2 * 86400);
    // Two whole days are added, so the time stays 8:15 AM. The clock change falls on the 10th
    // itself, before the trip starts, and does not shift the result.
    ASSERT_TRUE(UITouchDriver::spinDatePicker(popup->datePicker(), twelfth));
    screen::tap(popup->timeView());
    EXPECT_TRUE(popup->dateType());
    EXPECT_EQ(popup->datePicker()->datePickerMode(), UIDatePickerModeTime);
    EXPECT_EQ(popup->timeView()->alpha(), 1.0);
    EXPECT_EQ(popup->dateView()->alpha(), 0.5);
    // Ten hours after 8:15 AM is 6:15 PM on the same day. The wheel is now in time mode, but the
    // date chosen before must survive the switch.
    const NSDate evening = NSDate::dateWithTimeIntervalSince1970(1710072900 + 2 * 86400 + 10 * 3600);
    ASSERT_TRUE(UITouchDriver::spinDatePicker(popup->datePicker(), evening));
    EXPECT_EQ(popup->dateLbl()->text(), "12-Mar-2024");
    EXPECT_EQ(popup->timeLbl()->text(), "6:15 PM");
    screen::render();
    screen::tap(popup->saveButton());
    // Spinning the wheel reports nothing by itself; Save sends a single date that holds both
    // choices.
    ASSERT_EQ(reports_->dates.size(), 1u);
    EXPECT_EQ(reports_->dates[0], evening);
}

TEST_F(DatePopupTest, OnlyATapOnTheDimmedAreaClosesTheSelectionAndNothingIsReported) {
    auto popup = openSelection(kTripStart);
    screen::tap(popup->dateLbl());  // inside the panel
    screen::settle();
    EXPECT_EQ(popup->superview(), window());
    // A point 20 above the bottom edge lies outside the panel, on the dimmed area, so this tap
    // closes the popup.
    UITouchDriver::tap(window(), CGPointMake(195, window()->bounds().size.height - 20));
    screen::settle();
    EXPECT_EQ(popup->superview(), nullptr);

    auto again = openSelection(kTripStart);
    screen::tap(again->cancelButton());
    screen::settle();
    EXPECT_EQ(again->superview(), nullptr);
    // Both popups reported to the same recorder, so this one check covers the tap outside as well
    // as Cancel.
    EXPECT_TRUE(reports_->dates.empty());
}

TEST_F(DatePopupTest, TheDateSheetStartsAtItsDateStopsAtTwentyFourteenAndCancelReportsNothing) {
    auto sheet = ZVDatePickerView2::create(window()->bounds(), kTripStart);
    sheet->setDelegate(reports_);
    window()->addSubview(sheet);
    screen::settle();
    EXPECT_EQ(sheet->dateLabel()->text(), "10-Mar-2024");
    EXPECT_EQ(sheet->datePicker()->minuteInterval(), 5);
    screen::render();
    // The requested date is January 1, 2010 in UTC, earlier than the picker allows, so the wheel
    // stops at its minimum instead of keeping the value.
    ASSERT_TRUE(UITouchDriver::spinDatePicker(sheet->datePicker(), NSDate::dateWithTimeIntervalSince1970(1262304000)));
    EXPECT_EQ(sheet->datePicker()->date(), NSDate::dateWithTimeIntervalSince1970(1388534400))
        << "no earlier than January 1, 2014";
    screen::tap(sheet->cancelButton());
    screen::settle();
    EXPECT_TRUE(reports_->dates.empty());

    // Cancel left the recorder empty, so the single report expected below can only come from this
    // second sheet. The start time of 8:15 fits the 5-minute step and comes back unchanged.
    auto untouched = ZVDatePickerView2::create(window()->bounds(), kTripStart);
    untouched->setDelegate(reports_);
    window()->addSubview(untouched);
    screen::settle();
    screen::tap(untouched->saveButton());
    ASSERT_EQ(reports_->dates.size(), 1u);
    EXPECT_EQ(reports_->dates[0], kTripStart) << "Save without moving the wheel reports the date it was opened with";
}

TEST_F(DatePopupTest, TheCellDatePickerShowsTodayForNoDateAndShrinksBackIntoItsCell) {
    const CGRect cell = CGRectMake(0, 300, 390, 50);
    auto picker = ZVDatePickerView::create(cell);
    picker->setDelegate_(reports_);
    // An empty date is valid input here and makes the label show today.
    picker->setDate(std::nullopt);
    EXPECT_EQ(picker->dateLabel()->text(), "15-Mar-2024");
    window()->addSubview(picker);
    picker->animateView(window()->bounds());
    screen::settle();
    screen::render();
    // Has to be set before Save, because it decides how the picker closes.
    picker->setCloseInCell(true);
    screen::tap(picker->saveButton());
    ASSERT_EQ(reports_->dates.size(), 1u);
    // Checked before settling: the frame already has its final value right after the tap, while
    // removal from the window comes later.
    EXPECT_EQ(picker->frame(), cell) << "back in its cell";
    screen::settle();
    EXPECT_EQ(picker->superview(), nullptr);
}

}  // namespace
