#include "reports/PDFReportRecord.h"

#include "platform/ui/UIColor.h"
#include "reports/PDFCellDrawing.h"

namespace {
std::int32_t widthOf(const std::shared_ptr<DataSizePair>& cell) {
    return cell && cell->fieldAttr_ ? cell->fieldAttr_->width_ : 0;
}
std::int32_t heightOf(const std::shared_ptr<DataSizePair>& cell) {
    return cell && cell->fieldAttr_ ? cell->fieldAttr_->height_ : 0;
}

// Characters, not bytes, of a UTF-8 text.
std::size_t characterCount(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

void PDFReportRecord::initRecordDimensions() {
    cellWidth_ = 90;
    cellMaxHeight_ = 40;
    allowedWidthForString_ = 82;
}

Cursor PDFReportRecord::draw(CGContext& context, const ReportRow& row, Cursor cursor) {
    drawTableAt(context, row, cursor);
    // The row is as high as its second cell (its only cell, for a row of one).
    std::int32_t h = row.size() >= 2 ? heightOf(row[1]) : (row.empty() ? 0 : heightOf(row[0]));
    cursor.y_ += h;
    drawPos_ = cursor.y_;
    return cursor;
}

void PDFReportRecord::drawTableAt(CGContext& context, const ReportRow& row, Cursor at) {
    if (row.empty()) return;
    CGFloat width = 0;
    for (const auto& cell : row) width += widthOf(cell);
    CGFloat h = row.size() >= 2 ? heightOf(row[1]) : heightOf(row[0]);
    if (row[0] && row[0]->drawLine_) drawLineFromPoint(context, CGPointMake(at.x_, at.y_), CGPointMake(at.x_ + width, at.y_));
    if (row.size() >= 2 && row[1] && row[1]->drawLine_)
        drawLineFromPoint(context, CGPointMake(at.x_, at.y_ + h), CGPointMake(at.x_ + width, at.y_ + h));
    CGFloat x = at.x_;
    std::vector<std::pair<const DataSizePair*, CGRect>> cells;
    for (const auto& cell : row) {
        if (cell) cells.emplace_back(cell.get(), CGRectMake(x, at.y_, widthOf(cell), heightOf(cell)));
        x += widthOf(cell);
    }
    drawReportRow(context, cells);
}

void PDFReportRecord::drawText(CGContext& context, const DataSizePair& cell, CGRect frame) {
    drawReportCell(context, cell, frame);
}

void PDFReportRecord::drawLineFromPoint(CGContext& context, CGPoint from, CGPoint to) {
    context.saveGState();
    context.setStrokeColor(UIColor::colorWithRed(0.8, 0.8, 0.8, 1));
    context.setLineWidth(1);
    context.strokeLine(from, to);
    context.restoreGState();
}

std::int32_t PDFReportRecord::calculateMaxHeight(const ReportRow& row) {
    cellMaxHeight_ = 40;
    for (const auto& cell : row) {
        if (!cell) continue;
        std::size_t chars = 12 * characterCount(cell->data_);
        std::size_t extraLines = chars <= 82 ? 0 : chars / 82;
        auto candidate = static_cast<std::int32_t>((40.0 * extraLines + 40) * 0.8);
        if (candidate > cellMaxHeight_) cellMaxHeight_ = candidate;
    }
    return cellMaxHeight_;
}
