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
// a total row at the foot of every page of a table (25 rows a page, the
// header block counting as one) and the sign-off footer on the last page.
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

    std::unique_ptr<PDFDocument> document_;
    CGContext* context_ = nullptr;
};
