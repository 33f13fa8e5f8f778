#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/CGContext.h"
#include "reports/Cursor.h"
#include "reports/ReportCells.h"

// Table titles and runs of rows.
class PDFReportTable {
public:
    // 40 points down, the title (150 by 20, the named font at 9 points), then
    // 20 points further down.
    void drawHeadingTitle(CGContext& context, Cursor& cursor, const std::string& title, const std::string& fontName);
    // The rows one below the other, each as high as it needs; returns the
    // cursor below the last.
    Cursor draw(CGContext& context, const ReportRows& rows, Cursor cursor);
    // The same at the heights given, one for each row.
    Cursor draw(CGContext& context, const ReportRows& rows, const std::vector<std::int32_t>& heights, Cursor cursor);
    void skipBlank(Cursor& cursor) { cursor.y_ += 40; }
};
