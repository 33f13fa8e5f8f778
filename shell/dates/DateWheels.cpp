/*
 * Draws a date picker as three columns of up to five rows, finding each neighbour by calendar
 * arithmetic from the chosen date instead of keeping lists of values. Every draw reads the mode,
 * date, minute interval and text colour afresh and stores nothing.
 */
#include "shell/dates/DateWheels.h"

#include <array>
#include <cstdlib>

#include "platform/foundation/NSDateFormatter.h"
#include "platform/graphics/CGContext.h"
#include "platform/graphics/UIFont.h"

namespace {

constexpr CGFloat kRowHeight = 36;

// The pattern formats the column's text; the step is the distance in time between two neighbouring
// rows.
struct Column {
    const char* pattern;
    NSDateComponents step;
};

std::string format(const char* pattern, NSDate date) {
    NSDateFormatter formatter;
    formatter.dateFormat = pattern;
    return formatter.stringFromDate(date);
}

}  // namespace

void DateWheels::drawRect(CGContext& context) {
    const CGRect area = bounds();
    const bool time = datePickerMode() == UIDatePickerModeTime;
    // Any mode other than time gets the date columns. The minute step follows the picker's
    // interval: with 5, a time of 10:00 shows 50, 55, 00, 05 and 10.
    const std::array<Column, 3> columns =
        time ? std::array<Column, 3>{Column{"h", {.hour = 1}}, Column{"mm", {.minute = minuteInterval()}},
                                     Column{"a", {.hour = 12}}}
             : std::array<Column, 3>{Column{"MMM", {.month = 1}}, Column{"d", {.day = 1}}, Column{"yyyy", {.year = 1}}};
    const CGFloat middle = area.size.height / 2;
    context.setFillColor(UIColor::colorWithWhite(0.93, 1));
    context.fillRoundedRect(CGRectMake(8, middle - kRowHeight / 2, area.size.width - 16, kRowHeight), 8);

    const auto calendar = NSCalendar::currentCalendar();
    const auto ink = textColor() ? textColor() : UIColor::blackColor();
    const CGFloat width = area.size.width / 3;
    const bool afternoon = calendar.component(NSCalendarUnitHour, date()) >= 12;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        for (int offset = -2; offset <= 2; ++offset) {
            NSDateComponents step = columns[c].step;
            // Multiplies only the field the column has set and leaves the others empty. Offset 0
            // makes the step zero, so the middle row is the chosen date itself.
            auto scale = [offset](std::optional<int>& v) {
                if (v) *v *= offset;
            };
            scale(step.year);
            scale(step.month);
            scale(step.day);
            scale(step.hour);
            scale(step.minute);
            const auto shown = calendar.dateByAddingComponents(step, date());
            if (!shown) continue;
            // AM/PM has two values only, AM above PM: the other one shows
            // below a morning time and above an afternoon one.
            if (c == 2 && time && offset != 0 && offset != (afternoon ? -1 : 1)) continue;
            TextStyle style;
            style.font = UIFont::fontWithName("Avenir-Medium", offset == 0 ? 21 : 18);
            // Neighbours fade with distance: opacity 0.75 one row away and 0.5 two rows away.
            style.color = offset == 0 ? ink : UIColor::colorWithWhite(0.65, 1 - 0.25 * std::abs(offset));
            style.alignment = NSTextAlignment::Center;
            // In a view 180 high the middle is 90 and the band runs from 72 to 108; the chosen
            // row's text box starts at 78, its neighbours' at 42 and 114.
            const CGFloat top = middle - kRowHeight / 2 + offset * kRowHeight + 6;
            context.drawTextInRect(format(columns[c].pattern, *shown), CGRectMake(c * width, top, width, kRowHeight),
                                   style);
        }
    }
}
