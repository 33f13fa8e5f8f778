#pragma once
#include <string>

#include "platform/graphics/CGContext.h"
#include "reports/Cursor.h"
#include "reports/ReportCells.h"

// Table titles and runs of rows.
class PDFReportTable {
public:
    // 40 points down, the title (150 by 20, the named font at 9 points), then
    // 20 points further down.
    void drawHeadingTitle(CGContext& context, Cursor& cursor, const std::string& title, const std::string& fontName);
    // The rows one below the other; returns the cursor below the last.
    Cursor draw(CGContext& context, const ReportRows& rows, Cursor cursor);
    void skipBlank(Cursor& cursor) { cursor.y_ += 40; }
};
