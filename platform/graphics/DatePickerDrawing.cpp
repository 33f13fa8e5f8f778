/*
 * Paints a date picker in one pass: the grey band goes down first, then each wheel's rows are
 * drawn as text on top of it. The picker supplies the rows with their positions, and a row's
 * distance from the middle decides its font size and colour. Nothing is kept between calls, and
 * the context's clip and fill colour are put back at the end.
 */
#include "platform/graphics/DatePickerDrawing.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/CGContext.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UIDatePicker.h"

void drawDatePicker(CGContext& context, UIDatePicker& picker) {
    const CGRect area = picker.bounds();
    const CGFloat rowHeight = UIDatePicker::kRowHeight;
    const CGFloat middle = area.origin.y + area.size.height / 2;
    context.saveGState();
    context.clipToRect(area);
    context.setFillColor(UIColor::colorWithWhite(0.93, 1));
    context.fillRoundedRect(CGRectMake(area.origin.x + 8, middle - rowHeight / 2, area.size.width - 16, rowHeight), 8);
    const auto ink = picker.textColor() ? picker.textColor() : UIColor::blackColor();
    for (std::size_t wheel = 0, n = picker.wheels().size(); wheel < n; ++wheel) {
        const CGRect column = picker.wheelRect(wheel);
        // A row's y counts from the picker's top edge, so area.origin.y comes in only when the
        // title is placed.
        for (const auto& row : picker.rowsOfWheel(wheel)) {
            // 0 in the band, 1 a row away, and so on.
            const CGFloat away = std::fabs(row.y - area.size.height / 2) / rowHeight;
            // Two rows away the font is 21 - 5 = 16 and the alpha 1 - 0.6 = 0.4. The size stops
            // shrinking at 15 from 2.4 rows on, the alpha at 0.25 from 2.5 rows on.
            TextStyle style;
            style.font = UIFont::systemFontOfSize(std::max<CGFloat>(15, 21 - 2.5 * away));
            style.alignment = NSTextAlignment::Center;
            style.lineBreakMode = NSLineBreakMode::ByClipping;
            if (!row.selectable)
                style.color = UIColor::colorWithWhite(0.8, 1);
            else if (away < 0.5)
                style.color = ink;
            else
                style.color = UIColor::colorWithWhite(0.55, std::max<CGFloat>(0.25, 1 - 0.3 * away));
            // The title is measured in its own shrunken font, so that it is centred on the row's y
            // whatever its size.
            const CGFloat height = TextLayout(row.title, style, 0, false).size().height;
            context.drawTextInRect(row.title,
                                   CGRectMake(column.origin.x + 2, area.origin.y + row.y - height / 2,
                                              column.size.width - 4, height + 1),
                                   style);
        }
    }
    context.restoreGState();
}
