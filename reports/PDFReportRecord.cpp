/*
 * Measures, cuts and draws one table row. height finds how tall the row must be, split divides a
 * row that is too tall into the part that fits and the part that follows, and draw paints a row at
 * a given height and moves the cursor down by it. All of them take a cell's width from its own
 * style, so measuring and drawing wrap a text at the same place.
 */
#include "reports/PDFReportRecord.h"

#include <algorithm>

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
    // Bytes of the form 10xxxxxx continue a character and are not counted: "é" is stored as C3 A9
    // and counts once.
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

std::int32_t PDFReportRecord::height(CGContext& context, const ReportRow& row) {
    // The style's height is the least a row gets, even with empty texts. With a second cell of 30
    // and a text that needs 46, the row is 46 high.
    std::int32_t h = row.size() >= 2 ? heightOf(row[1]) : (row.empty() ? 0 : heightOf(row[0]));
    for (const auto& cell : row)
        if (cell && !cell->data_.empty()) h = std::max(h, reportCellHeight(context, *cell, widthOf(cell)));
    return h;
}

ReportRow PDFReportRecord::bounded(const ReportRow& row) {
    ReportRow shown = row;
    // Only pointers in the copied row are replaced, so the caller's row keeps its full texts; the
    // new cell shares the old one's style.
    for (auto& cell : shown)
        if (cell && cell->data_.size() > kReportCellMaxBytes)
            cell = makeCell(reportCellTextBounded(cell->data_), cell->fieldAttr_, cell->drawLine_);
    return shown;
}

std::pair<ReportRow, ReportRow> PDFReportRecord::split(CGContext& context, const ReportRow& row, std::int32_t height) {
    ReportRow head, rest;
    bool more = false;
    for (const auto& cell : row) {
        if (!cell) {
            head.push_back(cell);
            rest.push_back(cell);
            continue;
        }
        const std::size_t fits = reportCellFittingBytes(context, *cell, widthOf(cell), height);
        std::string shown = cell->data_.substr(0, fits);
        std::string following = cell->data_.substr(fits);
        // Spaces at the break are dropped so the next part starts with a word. For a text of
        // spaces alone the search gives npos, erase empties it, and blanks by themselves cause no
        // further row.
        following.erase(0, following.find_first_not_of(' '));
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        more = more || !following.empty();
        // A cell that fits whole is passed on as it is, trailing spaces included.
        head.push_back(following.empty() ? cell : makeCell(std::move(shown), cell->fieldAttr_, cell->drawLine_));
        // Made without drawLine_, so the part that follows has no rules of its own.
        rest.push_back(makeCell(std::move(following), cell->fieldAttr_));
    }
    // Without this the caller would get a row of blank cells instead of the sign that nothing is
    // left.
    if (!more) rest.clear();
    return {head, rest};
}

Cursor PDFReportRecord::draw(CGContext& context, const ReportRow& row, Cursor cursor, std::int32_t height) {
    drawTableAt(context, row, cursor, height);
    cursor.y_ += height;
    drawPos_ = cursor.y_;
    return cursor;
}

void PDFReportRecord::drawTableAt(CGContext& context, const ReportRow& row, Cursor at, std::int32_t height) {
    if (row.empty()) return;
    // The rules run over the summed cell widths: four cells of 90 give a line of 360. A null cell
    // counts as 0, so the cells after it move left.
    CGFloat width = 0;
    for (const auto& cell : row) width += widthOf(cell);
    if (row[0] && row[0]->drawLine_) drawLineFromPoint(context, CGPointMake(at.x_, at.y_), CGPointMake(at.x_ + width, at.y_));
    if (row.size() >= 2 && row[1] && row[1]->drawLine_)
        drawLineFromPoint(context, CGPointMake(at.x_, at.y_ + height), CGPointMake(at.x_ + width, at.y_ + height));
    // Every cell as high as the row, so no text reaches into the next row.
    CGFloat x = at.x_;
    std::vector<std::pair<const DataSizePair*, CGRect>> cells;
    for (const auto& cell : row) {
        if (cell) cells.emplace_back(cell.get(), CGRectMake(x, at.y_, widthOf(cell), height));
        x += widthOf(cell);
    }
    drawReportRow(context, cells);
}

void PDFReportRecord::drawText(CGContext& context, const DataSizePair& cell, CGRect frame) {
    drawReportCell(context, cell, frame);
}

void PDFReportRecord::drawLineFromPoint(CGContext& context, CGPoint from, CGPoint to) {
    // Saved and restored so the grey stroke and line width don't carry over to what is drawn next.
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
        // 20 characters give 240, and 240 / 82 gives 2 extra lines, so the candidate is (80 + 40)
        // * 0.8 = 96. Six characters give 72, no extra line and a candidate of 32, which leaves
        // the 40 in place.
        std::size_t chars = 12 * characterCount(cell->data_);
        std::size_t extraLines = chars <= 82 ? 0 : chars / 82;
        auto candidate = static_cast<std::int32_t>((40.0 * extraLines + 40) * 0.8);
        if (candidate > cellMaxHeight_) cellMaxHeight_ = candidate;
    }
    return cellMaxHeight_;
}
