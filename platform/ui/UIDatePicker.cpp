/*
 * Shows a date as a row of turning wheels and changes it by drags, taps and the mouse wheel. Each
 * input ends in turned, which moves one wheel by a number of rows and gives the resulting date, or
 * nothing where the wheel ends. During a drag only turning_ changes, and rowsOfWheel draws from
 * it; date_ is written when the finger lifts. User changes go through userSetDate, which notifies
 * the actions, while setDate stays silent. A wheel is known by its index in wheels(), so that
 * order ties drawing, hit testing and turning together.
 */
#include "platform/ui/UIDatePicker.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/SystemLog.h"
#include "platform/ui/UITouch.h"

UIDatePicker::UIDatePicker(CGRect frame) : UIControl(frame), date_(NSDate::date()) { setOpaque(false); }

// The maximum is applied last, so it wins if the two limits cross.
NSDate UIDatePicker::clamped(NSDate date) const {
    if (minimumDate_ && date < *minimumDate_) date = *minimumDate_;
    if (maximumDate_ && date > *maximumDate_) date = *maximumDate_;
    return date;
}

void UIDatePicker::setDate(NSDate date, bool animated) {
    (void)animated;
    date_ = clamped(date);
    setNeedsDisplay();
}

void UIDatePicker::setMinimumDate(OptDate date) {
    minimumDate_ = date;
    date_ = clamped(date_);
}

void UIDatePicker::setMaximumDate(OptDate date) {
    maximumDate_ = date;
    date_ = clamped(date_);
}

void UIDatePicker::setMinuteInterval(long interval) {
    // Only divisors of 60 up to 30 are taken, so that the steps fill an hour evenly: 15 is kept,
    // while 7 leaves the former interval.
    if (interval >= 1 && interval <= 30 && 60 % interval == 0) minuteInterval_ = interval;
}

UIDatePickerStyle UIDatePicker::datePickerStyle() const {
    return preferredStyle_ == UIDatePickerStyleAutomatic ? UIDatePickerStyleWheels : preferredStyle_;
}

void UIDatePicker::setValue(std::shared_ptr<UIColor> value, const std::string& key) {
    if (key != "textColor") {
        SystemLog::write("UIDatePicker: no value for the key \"" + key + "\"; ignored");
        return;
    }
    textColor_ = std::move(value);
    setNeedsDisplay();
}

CGSize UIDatePicker::sizeThatFits(CGSize size) const {
    (void)size;
    return CGSizeMake(kWidth, kHeight);
}

namespace {

// The remainder of a negative number is negative in C++, hence the second step: wrapped(-1, 12)
// goes from -1 to 11. The count must be above zero.
int wrapped(long value, int count) { return static_cast<int>(((value % count) + count) % count); }

int daysInMonth(const NSCalendar& calendar, int year, int month) {
    // Day 0 of the next month is the last day of this one. This relies on the calendar carrying
    // over values out of range, also for December, where the month is 13.
    NSDateComponents last{.year = year, .month = month + 1, .day = 0};
    auto date = calendar.dateFromComponents(last);
    return date ? calendar.component(NSCalendarUnitDay, *date) : 31;
}

const char* pattern(UIDatePickerWheel wheel) {
    switch (wheel) {
        case UIDatePickerWheel::Month: return "MMM";
        case UIDatePickerWheel::Day: return "d";
        case UIDatePickerWheel::Year: return "yyyy";
        case UIDatePickerWheel::Date: return "EEE MMM d";
        case UIDatePickerWheel::Hour: return "h";
        case UIDatePickerWheel::Minute: return "mm";
        case UIDatePickerWheel::Meridiem: return "a";
    }
    return "";
}

}  // namespace

std::vector<UIDatePickerWheel> UIDatePicker::wheels() const {
    using W = UIDatePickerWheel;
    switch (mode_) {
        case UIDatePickerModeDate: return {W::Month, W::Day, W::Year};
        case UIDatePickerModeDateAndTime: return {W::Date, W::Hour, W::Minute, W::Meridiem};
        default: return {W::Hour, W::Minute, W::Meridiem};
    }
}

CGRect UIDatePicker::wheelRect(std::size_t wheel) const {
    const CGRect area = bounds();
    const CGFloat width = area.size.width / static_cast<CGFloat>(wheels().size());
    return CGRectMake(area.origin.x + width * static_cast<CGFloat>(wheel), area.origin.y, width, area.size.height);
}

std::optional<std::size_t> UIDatePicker::wheelAt(CGPoint point) const {
    for (std::size_t i = 0, n = wheels().size(); i < n; ++i)
        if (CGRectContainsPoint(wheelRect(i), point)) return i;
    return std::nullopt;
}

// The date wheel moves by whole days and carries into other months and years. The others change
// their own part and wrap without carrying, so December plus one row is January of the same year;
// the day is shortened where the new month lacks it.
std::optional<NSDate> UIDatePicker::turned(std::size_t wheel, long rows, NSDate from) const {
    const auto kinds = wheels();
    if (wheel >= kinds.size()) return std::nullopt;
    const NSCalendar calendar = NSCalendar::currentCalendar();
    if (kinds[wheel] == UIDatePickerWheel::Date)
        return calendar.dateByAddingComponents({.day = static_cast<int>(rows)}, from);
    NSDateComponents c = calendar.components(NSCalendarUnitEra | NSCalendarUnitYear | NSCalendarUnitMonth |
                                                 NSCalendarUnitDay | NSCalendarUnitHour | NSCalendarUnitMinute |
                                                 NSCalendarUnitSecond | NSCalendarUnitNanosecond,
                                             from);
    if (!c.year || !c.month || !c.day || !c.hour || !c.minute) return std::nullopt;
    switch (kinds[wheel]) {
        case UIDatePickerWheel::Month:
            c.month = wrapped(*c.month - 1 + rows, 12) + 1;
            // Uses the month just set: January 31 turned by one row becomes February 28 or 29.
            c.day = std::min(*c.day, daysInMonth(calendar, *c.year, *c.month));
            break;
        case UIDatePickerWheel::Day:
            c.day = wrapped(*c.day - 1 + rows, daysInMonth(calendar, *c.year, *c.month)) + 1;
            break;
        case UIDatePickerWheel::Year:
            c.year = *c.year + static_cast<int>(rows);
            c.day = std::min(*c.day, daysInMonth(calendar, *c.year, *c.month));
            break;
        // Keeps the half of the day: 23 plus one row gives 12 + wrapped(12, 12), which is 12, so
        // 11 PM is followed by 12 PM.
        case UIDatePickerWheel::Hour: c.hour = *c.hour / 12 * 12 + wrapped(*c.hour % 12 + rows, 12); break;
        case UIDatePickerWheel::Minute: {
            const int step = static_cast<int>(minuteInterval_);
            // Counts in steps, first dropping any part of one: with a step of 15, minute 52 is
            // step 3, and one row on wraps to minute 0 with the hour unchanged.
            c.minute = wrapped(*c.minute / step + rows, 60 / step) * step;
            break;
        }
        case UIDatePickerWheel::Meridiem: {
            const long half = *c.hour / 12 + rows;
            // This wheel has two rows and does not wrap; nothing lies before AM or after PM.
            if (half < 0 || half > 1) return std::nullopt;
            c.hour = *c.hour % 12 + static_cast<int>(half) * 12;
            break;
        }
        case UIDatePickerWheel::Date: break;
    }
    return calendar.dateFromComponents(c);
}

std::string UIDatePicker::titleOnWheel(std::size_t wheel, NSDate date) const {
    const auto kinds = wheels();
    if (wheel >= kinds.size()) return "";
    NSDateFormatter formatter;
    formatter.dateFormat = pattern(kinds[wheel]);
    return formatter.stringFromDate(date);
}

std::vector<UIDatePicker::WheelRow> UIDatePicker::rowsOfWheel(std::size_t wheel) const {
    std::vector<WheelRow> rows;
    if (wheel >= wheels().size()) return rows;
    const CGFloat height = bounds().size.height;
    const CGFloat middle = height / 2;
    NSDate centre = date_;
    CGFloat offset = 0;
    if (turning_ && turning_->wheel == wheel) {
        // The rows follow the finger; the row nearest the middle is the one it would settle on.
        const long shift = settlingShift(*turning_);
        centre = turned(wheel, -shift, turning_->startDate).value_or(turning_->startDate);
        // Past the end of a wheel the pull can exceed the settled shift by any distance; the clamp
        // lets the rows give way by half a row at most.
        offset = std::clamp(turning_->pulled - static_cast<CGFloat>(shift) * kRowHeight, -kRowHeight / 2,
                            kRowHeight / 2);
    }
    // One row more than half the height needs, because the offset can bring another into view: a
    // middle of 2.5 rows gives a reach of 4.
    const long reach = std::lround(std::ceil(middle / kRowHeight)) + 1;
    for (long k = -reach; k <= reach; ++k) {
        const CGFloat y = middle + static_cast<CGFloat>(k) * kRowHeight + offset;
        if (y < 0 || y > height) continue;  // less than half of it would show
        const auto shown = k == 0 ? std::optional<NSDate>(centre) : turned(wheel, k, centre);
        if (!shown) continue;
        // The last field is false for a date outside the limits; such a row is still listed.
        rows.push_back({titleOnWheel(wheel, *shown), y, clamped(*shown) == *shown});
    }
    return rows;
}

long UIDatePicker::settlingShift(const Turning& turn) const {
    // Pulled down, the rows above come to the middle; a wheel that ends
    // (AM/PM) stops at its last row.
    long shift = std::lround(turn.pulled / kRowHeight);
    while (shift != 0 && !turned(turn.wheel, -shift, turn.startDate)) shift += shift > 0 ? -1 : 1;
    return shift;
}

void UIDatePicker::userSetDate(NSDate date) {
    const NSDate before = date_;
    setDate(date, true);
    // Compared after clamping, so a turn that the limits undo sends no event.
    if (date_ != before) sendActionsForControlEvents(UIControlEventValueChanged);
}

void UIDatePicker::turnWheel(std::size_t wheel, long rows) {
    if (rows == 0 || !isEnabled()) return;
    if (auto date = turned(wheel, rows, date_)) userSetDate(*date);
}

CGFloat UIDatePicker::touchY(const std::shared_ptr<UITouch>& touch) {
    return touch->locationInView(std::static_pointer_cast<UIView>(shared_from_this())).y;
}

bool UIDatePicker::beginTrackingWithTouch(const std::shared_ptr<UITouch>& touch) {
    if (!touch || !isEnabled()) return false;
    const auto wheel = wheelAt(touch->locationInView(std::static_pointer_cast<UIView>(shared_from_this())));
    if (!wheel) return false;
    // Keeps the starting date, as each later move is measured from it and not from the previous
    // move.
    turning_ = Turning{*wheel, touchY(touch), 0, date_};
    setNeedsDisplay();
    return true;
}

bool UIDatePicker::continueTrackingWithTouch(const std::shared_ptr<UITouch>& touch) {
    if (!turning_ || !touch) return false;
    turning_->pulled = touchY(touch) - turning_->startY;
    setNeedsDisplay();
    return true;
}

void UIDatePicker::endTrackingWithTouch(const std::shared_ptr<UITouch>& touch) {
    if (!touch) return;
    if (turning_) {
        Turning turn = *turning_;
        // Cleared before the date is set, so that actions run by the change find the drag already
        // over.
        turning_.reset();
        setNeedsDisplay();
        turn.pulled = touchY(touch) - turn.startY;
        // A non-zero shift is returned only when turned has a date for it, so the dereference
        // holds. The sign flips because pulling down brings up an earlier row.
        if (const long shift = settlingShift(turn)) userSetDate(*turned(turn.wheel, -shift, turn.startDate));
        return;
    }
    const CGPoint at = touch->locationInView(std::static_pointer_cast<UIView>(shared_from_this()));
    // A tap brings the row under it to the middle: 1.2 rows below turns the wheel by one, and the
    // middle row gives 0, which turnWheel ignores.
    if (auto wheel = wheelAt(at)) turnWheel(*wheel, std::lround((at.y - bounds().size.height / 2) / kRowHeight));
}

void UIDatePicker::cancelTrackingWithEvent() {
    // Dropping the drag is enough to restore the picker, since date_ was not touched by it.
    turning_.reset();
    setNeedsDisplay();
}

std::optional<bool> UIDatePicker::wheelTurned(CGPoint point, CGFloat notches) {
    const auto wheel = wheelAt(point);
    // One notch up gives -1, the row above. Less than half a notch rounds to 0 and answers false,
    // not nullopt, which would leave the wheel to the views underneath.
    const long rows = std::lround(-notches);
    if (!wheel || rows == 0) return false;
    turnWheel(*wheel, rows);
    return true;
}
