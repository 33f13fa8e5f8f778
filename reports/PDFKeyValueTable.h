#pragma once
#include <cstdint>

#include "platform/graphics/CGContext.h"
#include "reports/Cursor.h"
#include "reports/ReportCells.h"

// A column of header lines: key cell, then its value cell right after it,
// one line every 20 points below an empty title line; no rules.
class PDFKeyValueTable {
public:
    // Moves the cursor below the last line and returns it.
    Cursor draw(CGContext& context, const HeaderLines& lines, Cursor cursor);
    void drawTableAt(CGContext& context, const DataSizeTuple& line, Cursor at);
    void drawText(CGContext& context, const DataSizePair& cell, CGRect frame);

    std::int32_t drawPos_ = 0;
};
