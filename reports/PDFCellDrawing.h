#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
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
// The most of one text a report cell shows, in bytes: laying a text out and
// drawing it (over as many pages as it takes) costs in proportion to its
// length, so a longer text is cut there, with kReportCutMark after it.
constexpr std::size_t kReportCellMaxBytes = 4096;
// Ends a text cut short.
constexpr const char* kReportCutMark = "\u2026";
// The text as a cell shows it: itself, or its first kReportCellMaxBytes cut
// at a character's start and marked.
std::string reportCellTextBounded(const std::string& text);
// The cell's text cut to the lines that fit a cell of that width and height
// (padding included), the last of them ending in kReportCutMark; the text
// itself when all of it fits.
std::string reportCellTextWithin(CGContext& context, const DataSizePair& cell, CGFloat width, CGFloat height);
// The cells of one table row, side by side, as drawReportCell draws each: the
// fills first, then the texts.
void drawReportRow(CGContext& context, const std::vector<std::pair<const DataSizePair*, CGRect>>& cells);
// Lets go of the layouts drawReportCell keeps of recurring texts (after a report).
void forgetReportCellLayouts();
// The bytes of cell text laid out on this thread so far: what a report's
// texts cost it, whatever the machine's speed.
std::size_t reportTextBytesLaidOut();

// The paragraph style of report texts: word wrapping, 4-point indents.
TextStyle reportTextStyle(const std::shared_ptr<UIFont>& font, const std::shared_ptr<UIColor>& color,
                          NSTextAlignment alignment);
