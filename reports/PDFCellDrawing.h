#pragma once
#include <utility>
#include <vector>

#include "platform/graphics/CGContext.h"
#include "reports/ReportCells.h"

// Draws one report cell in its frame: the fill inside a 1-point margin, then a
// space and the text, vertically centred, indented 4 points on both sides. A
// text longer than the cell wraps and may spill over its height; nothing of
// it is cut.
void drawReportCell(CGContext& context, const DataSizePair& cell, CGRect frame);
// The cells of one table row, side by side, as drawReportCell draws each: the
// fills first, then the texts (a text stays within its cell's width).
void drawReportRow(CGContext& context, const std::vector<std::pair<const DataSizePair*, CGRect>>& cells);
// Lets go of the layouts drawReportCell keeps of recurring texts (after a report).
void forgetReportCellLayouts();

// The paragraph style of report texts: word wrapping, 4-point indents.
TextStyle reportTextStyle(const std::shared_ptr<UIFont>& font, const std::shared_ptr<UIColor>& color,
                          NSTextAlignment alignment);
