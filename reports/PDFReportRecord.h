#pragma once
#include <cstdint>

#include "platform/graphics/CGContext.h"
#include "reports/Cursor.h"
#include "reports/ReportCells.h"

// One table row: its cells side by side at their own widths, the row as high
// as its second cell; total rows are ruled above and below.
class PDFReportRecord {
public:
    PDFReportRecord() { initRecordDimensions(); }
    void initRecordDimensions();

    // Draws the row at the cursor and returns the cursor moved below it.
    Cursor draw(CGContext& context, const ReportRow& row, Cursor cursor);
    void drawTableAt(CGContext& context, const ReportRow& row, Cursor at);
    void drawText(CGContext& context, const DataSizePair& cell, CGRect frame);
    // 1 point, grey 0.8.
    void drawLineFromPoint(CGContext& context, CGPoint from, CGPoint to);
    // An estimate of the height the row's texts need (never below 40); rows
    // are drawn at their cells' fixed heights, so drawing does not use it.
    std::int32_t calculateMaxHeight(const ReportRow& row);

    std::int32_t drawPos_ = 0;
    std::int32_t cellWidth_ = 0;
    std::int32_t cellMaxHeight_ = 0;
    std::int32_t allowedWidthForString_ = 0;
};
