#pragma once
#include <cstdint>
#include <limits>

#include "platform/graphics/CGContext.h"
#include "reports/Cursor.h"
#include "reports/ReportCells.h"

// A column of header lines below an empty title line: key cell, then its
// value cell right after it; no rules. A line is 20 points high, or as high
// as a value that wraps onto more lines needs, up to kMaxLineHeight: a value
// longer than that shows the lines that fit, the last ending in a mark.
class PDFKeyValueTable {
public:
    // About six lines of the block's 9-point text.
    static constexpr CGFloat kMaxLineHeight = 80;

    // Moves the cursor below the last line and returns it. No cell reaches
    // past `rightEdge` (where another column begins): a longer value wraps.
    Cursor draw(CGContext& context, const HeaderLines& lines, Cursor cursor,
                CGFloat rightEdge = std::numeric_limits<CGFloat>::infinity());
    // Draws the line at `at` and returns its height.
    std::int32_t drawTableAt(CGContext& context, const DataSizeTuple& line, Cursor at, CGFloat rightEdge);
    void drawText(CGContext& context, const DataSizePair& cell, CGRect frame);

    std::int32_t drawPos_ = 0;
};
