/*
 * Draws header lines as key and value cells down a column, passing the y position from line to
 * line. Each line is cut to a bounded height, measured, and then drawn with one height for both
 * cells. The resulting height moves the next line down.
 */
#include "reports/PDFKeyValueTable.h"

#include <algorithm>
#include <optional>

#include "reports/PDFCellDrawing.h"

namespace {
std::shared_ptr<FieldAttribute> attributesOf(const std::shared_ptr<DataSizePair>& cell) {
    return cell && cell->fieldAttr_ ? cell->fieldAttr_ : std::make_shared<FieldAttribute>();
}
}  // namespace

// A null line still takes 20 points. From y 60, three 20-point lines start at 80, 100 and 120, and
// the cursor comes back at 140 with its x unchanged.
Cursor PDFKeyValueTable::draw(CGContext& context, const HeaderLines& lines, Cursor cursor, CGFloat rightEdge) {
    std::int32_t y = cursor.y_ + 20;  // below the empty title line
    for (const auto& line : lines) y += line ? drawTableAt(context, *line, Cursor{cursor.x_, y}, rightEdge) : 20;
    drawPos_ = y;
    cursor.y_ = y;
    return cursor;
}

std::int32_t PDFKeyValueTable::drawTableAt(CGContext& context, const DataSizeTuple& line, Cursor at,
                                           CGFloat rightEdge) {
    const auto key = attributesOf(line.key_), value = attributesOf(line.value_);
    const CGFloat keyWidth = line.key_ ? key->width_ : 0;
    const CGFloat valueX = at.x_ + keyWidth;
    // Narrowed to end at `rightEdge`, and never negative when the key already reaches past it.
    const CGFloat valueWidth = std::max<CGFloat>(0, std::min<CGFloat>(value->width_, rightEdge - valueX));
    // The block stays a few lines high whatever it holds, so the table
    // starts below it on the first page: a longer text is cut and marked.
    auto shown = [&](const std::shared_ptr<DataSizePair>& cell, CGFloat width) {
        // A copy, so the report's own cell keeps its full text.
        DataSizePair bounded = *cell;
        bounded.data_ = reportCellTextWithin(context, *cell, width, kMaxLineHeight);
        return bounded;
    };
    // Both cells are measured before either is drawn, because the taller one sets the height they
    // share.
    std::int32_t height = 20;
    std::optional<DataSizePair> keyCell, valueCell;
    if (line.key_) {
        keyCell = shown(line.key_, keyWidth);
        height = std::max({height, key->height_, reportCellHeight(context, *keyCell, keyWidth)});
    }
    if (line.value_) {
        valueCell = shown(line.value_, valueWidth);
        height = std::max({height, value->height_, reportCellHeight(context, *valueCell, valueWidth)});
    }
    if (keyCell) drawText(context, *keyCell, CGRectMake(at.x_, at.y_, keyWidth, height));
    if (valueCell) drawText(context, *valueCell, CGRectMake(valueX, at.y_, valueWidth, height));
    return height;
}

void PDFKeyValueTable::drawText(CGContext& context, const DataSizePair& cell, CGRect frame) {
    drawReportCell(context, cell, frame);
}
