#include "reports/PDFKeyValueTable.h"

#include <algorithm>

#include "reports/PDFCellDrawing.h"

namespace {
std::shared_ptr<FieldAttribute> attributesOf(const std::shared_ptr<DataSizePair>& cell) {
    return cell && cell->fieldAttr_ ? cell->fieldAttr_ : std::make_shared<FieldAttribute>();
}
}  // namespace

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
    const CGFloat valueWidth = std::max<CGFloat>(0, std::min<CGFloat>(value->width_, rightEdge - valueX));
    std::int32_t height = 20;
    if (line.key_) height = std::max({height, key->height_, reportCellHeight(context, *line.key_, keyWidth)});
    if (line.value_) height = std::max({height, value->height_, reportCellHeight(context, *line.value_, valueWidth)});
    if (line.key_) drawText(context, *line.key_, CGRectMake(at.x_, at.y_, keyWidth, height));
    if (line.value_) drawText(context, *line.value_, CGRectMake(valueX, at.y_, valueWidth, height));
    return height;
}

void PDFKeyValueTable::drawText(CGContext& context, const DataSizePair& cell, CGRect frame) {
    drawReportCell(context, cell, frame);
}
