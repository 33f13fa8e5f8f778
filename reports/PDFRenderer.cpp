#include "reports/PDFRenderer.h"

#include <set>

#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "reports/PDFCellDrawing.h"
#include "reports/PDFHeaderFooter.h"
#include "reports/PDFKeyValueTable.h"
#include "reports/PDFReportTable.h"

namespace {
constexpr std::int32_t kRowsPerPage = 25;
constexpr std::int32_t kRightColumnX = 325;
}  // namespace

std::string PDFRenderer::mileageRateText(const std::vector<double>& rates) {
    if (rates.empty()) return "";
    // The rows of several rates show each its own deduction; one rate beside
    // the table would contradict all but some of them.
    if (rates.size() > 1) return "varies";
    return stringWithFormat("%0.3f/mi", rates.front());
}

std::int32_t PDFRenderer::leftEdge() const { return static_cast<std::int32_t>((kPageWidth - tableWidth_) / 2); }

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
    PDFKeyValueTable().draw(*context_, pick({1, 3, 4}), cursor);
    PDFKeyValueTable().draw(*context_, pick({0, 2, 5}), Cursor{kRightColumnX, 60});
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
        cursor = Cursor{x0, 120};
        table.drawHeadingTitle(*context_, cursor, title, "Verdana-Bold");
        Cursor rateLabel{170, 120};
        table.drawHeadingTitle(*context_, rateLabel, "Mileage Rate:", "Verdana-Bold");
        Cursor rateValue{250, 120};
        table.drawHeadingTitle(*context_, rateValue, mileageRateText(dlo_->getMileageRates()), "Verdana");
    }
    cursor.x_ = x0;

    const ReportRows* rows = matrix.rows();
    if (!rows) return;
    ReportRows heading;
    if (!rows->empty()) heading.push_back(rows->front());
    ReportRows page;
    for (const auto& row : *rows) {
        ++count_;
        page.push_back(row);
        if (count_ % kRowsPerPage == 0) {
            page.push_back(dlo_->getTotalRow(page));
            cursor = table.draw(*context_, page, Cursor{x0, cursor.y_});
            page.clear();
            newPage();
            cursor.y_ = 60;
            cursor = table.draw(*context_, heading, Cursor{x0, cursor.y_});
            count_ = 0;
        }
    }
    page.push_back(dlo_->getTotalRow(page));
    cursor = table.draw(*context_, page, Cursor{x0, cursor.y_});
}
