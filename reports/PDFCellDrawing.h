#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/graphics/CGContext.h"
#include "reports/ReportCells.h"

// Draws one report cell in its frame: the fill inside a 1-point margin, then a
// space and the text, vertically centred, indented 4 points on both sides and
// wrapped at the cell's width. A text never leaves its cell: the cell is made
// as high as reportCellHeight says, and lines that would still reach below
// its foot are left out.
void drawReportCell(CGContext& context, const DataSizePair& cell, CGRect frame);
// The height, in whole points, a cell of that width needs to show its whole
// text as drawReportCell draws it, with kReportCellPadding above and below.
std::int32_t reportCellHeight(CGContext& context, const DataSizePair& cell, CGFloat width);
// How many bytes of the cell's text show in a cell of that width and height:
// the lines that fit whole (all of the text when it fits; the first line at
// least).
std::size_t reportCellFittingBytes(CGContext& context, const DataSizePair& cell, CGFloat width, CGFloat height);
// Points kept clear above and below a cell's text.
constexpr CGFloat kReportCellPadding = 4;
// The cells of one table row, side by side, as drawReportCell draws each: the
// fills first, then the texts.
void drawReportRow(CGContext& context, const std::vector<std::pair<const DataSizePair*, CGRect>>& cells);
// Lets go of the layouts drawReportCell keeps of recurring texts (after a report).
void forgetReportCellLayouts();

// The paragraph style of report texts: word wrapping, 4-point indents.
TextStyle reportTextStyle(const std::shared_ptr<UIFont>& font, const std::shared_ptr<UIColor>& color,
                          NSTextAlignment alignment);
