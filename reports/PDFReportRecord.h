#pragma once
#include <cstdint>
#include <utility>

#include "platform/graphics/CGContext.h"
#include "reports/Cursor.h"
#include "reports/ReportCells.h"

// One table row: its cells side by side at their own widths, the row as high
// as its second cell or as its tallest wrapped text needs; total rows are
// ruled above and below.
class PDFReportRecord {
public:
    PDFReportRecord() { initRecordDimensions(); }
    void initRecordDimensions();

    // The height the row takes: that of its second cell (its only cell, for a
    // row of one), or more where a cell's text wraps onto more lines.
    std::int32_t height(CGContext& context, const ReportRow& row);
    // Draws the row at the cursor, `height` high, and returns the cursor moved below it.
    Cursor draw(CGContext& context, const ReportRow& row, Cursor cursor, std::int32_t height);
    Cursor draw(CGContext& context, const ReportRow& row, Cursor cursor) {
        return draw(context, row, cursor, height(context, row));
    }
    // The row with each text cut to what a cell shows at most
    // (reportCellTextBounded); the cells themselves where none is that long.
    static ReportRow bounded(const ReportRow& row);
    // The row cut to `height`: the lines of each cell that fit, and a row of
    // the same cells holding the lines that follow (empty when all fit).
    std::pair<ReportRow, ReportRow> split(CGContext& context, const ReportRow& row, std::int32_t height);
    void drawTableAt(CGContext& context, const ReportRow& row, Cursor at, std::int32_t height);
    void drawText(CGContext& context, const DataSizePair& cell, CGRect frame);
    // 1 point, grey 0.8.
    void drawLineFromPoint(CGContext& context, CGPoint from, CGPoint to);
    // A quick estimate of the height the row's texts need from their lengths
    // alone (never below 40); drawing measures the texts instead.
    std::int32_t calculateMaxHeight(const ReportRow& row);

    std::int32_t drawPos_ = 0;
    std::int32_t cellWidth_ = 0;
    std::int32_t cellMaxHeight_ = 0;
    std::int32_t allowedWidthForString_ = 0;
};
