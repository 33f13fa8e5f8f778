#include "reports/PDFRenderer.h"

#include <algorithm>
#include <set>

#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "reports/PDFCellDrawing.h"
#include "reports/PDFHeaderFooter.h"
#include "reports/PDFKeyValueTable.h"
#include "reports/PDFReportRecord.h"
#include "reports/PDFReportTable.h"

namespace {
constexpr std::int32_t kRowsPerPage = 25;
constexpr std::int32_t kRightColumnX = 325;
// The mileage table's title stands 20 points below a header block of three
// 20-point lines (y 140), lower when a wrapped value makes the block taller.
constexpr std::int32_t kMileageTitleTop = 120;
constexpr std::int32_t kBelowHeaderBlock = 20;
// Kept clear between the last rows of a page and the footer's labels.
constexpr std::int32_t kAboveFooter = 10;
}  // namespace

std::string PDFRenderer::mileageRateText(const std::vector<double>& rates) {
    if (rates.empty()) return "";
    // The rows of several rates show each its own deduction; one rate beside
    // the table would contradict all but some of them.
    if (rates.size() > 1) return "varies";
    return stringWithFormat("%0.3f/mi", rates.front());
}

std::int32_t PDFRenderer::leftEdge() const { return static_cast<std::int32_t>((kPageWidth - tableWidth_) / 2); }

std::int32_t PDFRenderer::rowsBottom() {
    return static_cast<std::int32_t>(PDFHeaderFooter::footerTop(kPageHeight)) - kAboveFooter;
}

std::optional<std::string> PDFRenderer::draw(const std::shared_ptr<DataLayoutOrder>& dlo, const std::string& filename,
                                             double tableWidth) {
    dlo_ = dlo;
    tableWidth_ = tableWidth;
    forgetReportCellLayouts();
    std::string error;
    document_ = PDFDocument::create(filename, CGSize{kPageWidth, kPageHeight}, error);
    if (!document_) return error;
    newPage();
    PDFHeaderFooter().drawHeader(*context_, UIImage::imageNamed("AppIcon"), "Mileage and Expense Log");
    count_ = 0;
    headerBottom_ = 0;
    walk();
    PDFHeaderFooter().drawFooter(*context_, kPageHeight);
    forgetReportCellLayouts();
    context_ = nullptr;
    auto writeError = document_->close();
    document_.reset();
    return writeError;
}

void PDFRenderer::newPage() { context_ = &document_->beginPage(); }

void PDFRenderer::walk() {
    if (!dlo_) return;
    std::int32_t x0 = leftEdge();
    Cursor cursor{x0, 60};
    // A list that lacks its end marker is drawn once, not forever.
    std::set<const ReportMatrix*> drawn;
    for (auto matrix = dlo_->getNext(); matrix && matrix->reportType_ != ReportMatrix::kEnd; matrix = dlo_->getNext()) {
        if (!drawn.insert(matrix.get()).second) break;
        cursor.x_ = x0;
        if (matrix->reportType_ == ReportMatrix::kTable) drawRegularMatrix(*matrix, cursor);
        else if (matrix->reportType_ == ReportMatrix::kKeyValue) drawKeyValueMatrix(*matrix, cursor);
    }
}

void PDFRenderer::drawKeyValueMatrix(const ReportMatrix& matrix, Cursor& cursor) {
    ++count_;
    const HeaderLines* lines = matrix.headerLines();
    if (!lines) return;
    auto pick = [&](std::initializer_list<std::size_t> indexes) {
        HeaderLines picked;
        for (std::size_t i : indexes)
            if (i < lines->size()) picked.push_back((*lines)[i]);
        return picked;
    };
    // The left column's values wrap before the right column begins.
    auto left = PDFKeyValueTable().draw(*context_, pick({1, 3, 4}), cursor, kRightColumnX);
    auto right = PDFKeyValueTable().draw(*context_, pick({0, 2, 5}), Cursor{kRightColumnX, 60});
    headerBottom_ = std::max(left.y_, right.y_);
}

void PDFRenderer::drawRegularMatrix(const ReportMatrix& matrix, Cursor& cursor) {
    std::int32_t x0 = leftEdge();
    PDFReportTable table;
    std::string title = dlo_->getTableTitle();
    if (title == "Expense Log") {
        count_ = 0;
        newPage();
        cursor.y_ = 60;
        table.drawHeadingTitle(*context_, cursor, title, "Verdana-Bold");
    } else {
        const std::int32_t top = std::max(kMileageTitleTop, headerBottom_ - kBelowHeaderBlock);
        cursor = Cursor{x0, top};
        table.drawHeadingTitle(*context_, cursor, title, "Verdana-Bold");
        Cursor rateLabel{170, top};
        table.drawHeadingTitle(*context_, rateLabel, "Mileage Rate:", "Verdana-Bold");
        Cursor rateValue{250, top};
        table.drawHeadingTitle(*context_, rateValue, mileageRateText(dlo_->getMileageRates()), "Verdana");
    }
    cursor.x_ = x0;

    const ReportRows* rows = matrix.rows();
    if (!rows) return;
    ReportRows heading;
    if (!rows->empty()) heading.push_back(rows->front());
    PDFReportRecord record;
    // Room kept at a page's foot for its total row (whose texts are short).
    const std::int32_t totalHeight = record.height(*context_, dlo_->getTotalRow({}));
    ReportRows page;
    std::vector<std::int32_t> heights;
    std::int32_t pageHeight = 0;
    bool pageHasRows = false;  // rows other than the heading
    auto closePage = [&] {
        page.push_back(dlo_->getTotalRow(page));
        heights.push_back(record.height(*context_, page.back()));
        table.draw(*context_, page, heights, Cursor{x0, cursor.y_});
        page.clear();
        heights.clear();
        pageHeight = 0;
        pageHasRows = false;
        newPage();
        cursor = table.draw(*context_, heading, Cursor{x0, 60});
        count_ = 0;
    };
    auto add = [&](const ReportRow& row, std::int32_t height, bool isRow) {
        ++count_;
        page.push_back(row);
        heights.push_back(height);
        pageHeight += height;
        pageHasRows = pageHasRows || isRow;
        if (count_ % kRowsPerPage == 0) closePage();
    };
    for (std::size_t i = 0; i < rows->size(); ++i) {
        ReportRow row = PDFReportRecord::bounded((*rows)[i]);
        const bool isRow = i > 0;
        for (;;) {
            std::int32_t height = record.height(*context_, row);
            // A row that would reach the footer's place goes to the next page.
            if (pageHasRows && cursor.y_ + pageHeight + height + totalHeight > rowsBottom()) closePage();
            const std::int32_t room = rowsBottom() - totalHeight - cursor.y_ - pageHeight;
            if (height <= room) {
                add(row, height, isRow);
                break;
            }
            // Taller than a whole page: the lines that fit here, the rest on
            // the next page, under the same columns.
            auto [head, rest] = record.split(*context_, row, room);
            if (rest.empty()) {
                add(head, std::max(room, 20), isRow);  // nothing more fits: the lines that fit
                break;
            }
            add(head, room, isRow);
            if (!page.empty()) closePage();
            row = std::move(rest);
        }
    }
    page.push_back(dlo_->getTotalRow(page));
    heights.push_back(record.height(*context_, page.back()));
    cursor = table.draw(*context_, page, heights, Cursor{x0, cursor.y_});
}
