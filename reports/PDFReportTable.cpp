/*
 * Places a table's title and stacks its rows, handing the cursor that each drawn row returns to
 * the next one. A caller that has already measured its rows passes the heights and spares a second
 * measuring.
 */
#include "reports/PDFReportTable.h"

#include "reports/PDFCellDrawing.h"
#include "reports/PDFReportRecord.h"

void PDFReportTable::drawHeadingTitle(CGContext& context, Cursor& cursor, const std::string& title,
                                      const std::string& fontName) {
    skipBlank(cursor);
    TextStyle style = reportTextStyle(UIFont::fontWithName(fontName, 9), UIColor::blackColor(), NSTextAlignment::Left);
    context.drawTextInRect(title, CGRectMake(cursor.x_, cursor.y_, 150, 20), style);
    cursor.y_ += 20;
}

Cursor PDFReportTable::draw(CGContext& context, const ReportRows& rows, Cursor cursor) {
    return draw(context, rows, {}, cursor);
}

Cursor PDFReportTable::draw(CGContext& context, const ReportRows& rows, const std::vector<std::int32_t>& heights,
                            Cursor cursor) {
    PDFReportRecord record;
    // A row past the end of the heights measures itself, which is how the overload without heights
    // works.
    for (std::size_t i = 0; i < rows.size(); ++i)
        cursor = i < heights.size() ? record.draw(context, rows[i], cursor, heights[i]) : record.draw(context, rows[i], cursor);
    return cursor;
}
