#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/CGContext.h"
#include "reports/Cursor.h"
#include "reports/DataLayoutOrder.h"
#include "platform/graphics/PDFDocument.h"

// Writes a report's PDF: the page header on the first page, the header block
// in two columns, the mileage table, the expense table on a page of its own,
// a total row at the foot of every page of a table and the sign-off footer on
// the last page. Rows are as high as their wrapped texts need; a page holds
// 25 rows (the header block counting as one), fewer where taller rows would
// reach the footer's place.
class PDFRenderer {
public:
    static constexpr CGFloat kPageWidth = 750;
    static constexpr CGFloat kPageHeight = 1060.735887096774;

    // Writes the whole file; it replaces the file at `filename` only once
    // complete. The reason when it could not be written (the path is then
    // left as it was).
    std::optional<std::string> draw(const std::shared_ptr<DataLayoutOrder>& dlo, const std::string& filename,
                                    double tableWidth);

    void drawKeyValueMatrix(const ReportMatrix& matrix, Cursor& cursor);
    void drawRegularMatrix(const ReportMatrix& matrix, Cursor& cursor);
    // What follows "Mileage Rate:": the one rate of the rows as "%0.3f/mi",
    // "varies" when they are priced at several.
    static std::string mileageRateText(const std::vector<double>& rates);

    std::shared_ptr<DataLayoutOrder> dlo_;
    std::int32_t count_ = 0;
    double tableWidth_ = 720;

private:
    void walk();
    void newPage();
    std::int32_t leftEdge() const;
    // The lowest y a page's rows, its total row included, may reach.
    static std::int32_t rowsBottom();

    std::int32_t headerBottom_ = 0;  // below the header block's taller column

    std::unique_ptr<PDFDocument> document_;
    CGContext* context_ = nullptr;
};
