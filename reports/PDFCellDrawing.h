#pragma once
#include "platform/graphics/CGContext.h"
#include "reports/ReportCells.h"

// Draws one report cell in its frame: the fill inside a 1-point margin, then a
// space and the text, vertically centred, indented 4 points on both sides. A
// text longer than the cell wraps and may spill over its height; nothing of
// it is cut.
void drawReportCell(CGContext& context, const DataSizePair& cell, CGRect frame);

// The paragraph style of report texts: word wrapping, 4-point indents.
TextStyle reportTextStyle(const std::shared_ptr<UIFont>& font, const std::shared_ptr<UIColor>& color,
                          NSTextAlignment alignment);
