#include "reports/PDFKeyValueTable.h"

#include "reports/PDFCellDrawing.h"

Cursor PDFKeyValueTable::draw(CGContext& context, const HeaderLines& lines, Cursor cursor) {
    std::int32_t y = cursor.y_ + 20;  // below the empty title line
    for (const auto& line : lines) {
        if (line) drawTableAt(context, *line, Cursor{cursor.x_, y});
        y += 20;
    }
    drawPos_ = y;
    cursor.y_ = y;
    return cursor;
}

void PDFKeyValueTable::drawTableAt(CGContext& context, const DataSizeTuple& line, Cursor at) {
    CGFloat keyWidth = 0;
    if (line.key_) {
        auto attr = line.key_->fieldAttr_ ? line.key_->fieldAttr_ : std::make_shared<FieldAttribute>();
        keyWidth = attr->width_;
        drawText(context, *line.key_, CGRectMake(at.x_, at.y_, attr->width_, attr->height_));
    }
    if (line.value_) {
        auto attr = line.value_->fieldAttr_ ? line.value_->fieldAttr_ : std::make_shared<FieldAttribute>();
        drawText(context, *line.value_, CGRectMake(at.x_ + keyWidth, at.y_, attr->width_, attr->height_));
    }
}

void PDFKeyValueTable::drawText(CGContext& context, const DataSizePair& cell, CGRect frame) {
    drawReportCell(context, cell, frame);
}
