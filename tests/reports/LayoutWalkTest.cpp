/*
 * Steps through a report's layout part by part and checks the column definitions behind it. A
 * layout object is filled by generateDataFromDate and then read with getNext, which remembers its
 * position between calls: the header block (type 0), the mileage and expense tables (both type 1),
 * the end (-1), then the header again. Building a report must put that position back to the start.
 * The last two tests need no stored trips and ask LayoutWrapper for its columns directly.
 */
#include "reports/DataLayoutMerger.h"
#include "reports/ExportReportGenerator.h"
#include "reports/LayoutWrapper.h"
#include "tests/reports/ReportFixture.h"

namespace {

// Moves the object's own position, so a second call goes on where the first one stopped.
std::vector<std::int32_t> walkTypes(DataLayoutOrder& dlo, int steps) {
    std::vector<std::int32_t> types;
    for (int i = 0; i < steps; ++i) {
        auto matrix = dlo.getNext();
        // A null part is recorded as -99, which no expected list contains, so it shows up as a
        // mismatch instead of a crash.
        types.push_back(matrix ? matrix->reportType_ : -99);
    }
    return types;
}

TEST_F(ReportTest, AnEmptyPeriodStillGivesFourParts) {
    auto dlo = LayoutFactory::createDataLayoutObject();
    dlo->generateDataFromDate(query(localTime(2024, 1, 1), localTime(2024, 1, 31), "Business", "PDF"), "Business");
    auto header = dlo->getNext();
    ASSERT_TRUE(header && header->headerLines());
    ASSERT_EQ(header->headerLines()->size(), 6u);
    EXPECT_EQ((*header->headerLines())[3]->value_->data_, "$ 0.00");
    EXPECT_EQ((*header->headerLines())[4]->value_->data_, "0.00 mi");
    auto mileage = dlo->getNext();
    ASSERT_TRUE(mileage && mileage->rows());
    // The one row is the heading.
    EXPECT_EQ(mileage->rows()->size(), 1u);
    // The title belongs to the part handed out last, so it has to be read before the next getNext.
    EXPECT_EQ(dlo->getTableTitle(), "Mileage Log");
    auto expenses = dlo->getNext();
    ASSERT_TRUE(expenses && expenses->rows());
    EXPECT_EQ(expenses->rows()->size(), 1u);
    EXPECT_EQ(dlo->getTableTitle(), "Expense Log");
    EXPECT_EQ(dlo->getNext()->reportType_, ReportMatrix::kEnd);
}

TEST_F(ReportTest, AWalkCutShortDoesNotShiftTheNextReport) {
    addTwoMonthLog();
    auto q = query(localTime(2024, 2, 1), localTime(2024, 3, 31), "Business", "CSV");
    auto interrupted = LayoutFactory::createDataLayoutObject();
    interrupted->generateDataFromDate(q, "Business");
    // Two steps leave the object just before its expense table. If building a report did not
    // rewind it, the next walk would read 1, -1, 0, 1.
    EXPECT_EQ(walkTypes(*interrupted, 2), (std::vector<std::int32_t>{0, 1}));

    // Another layout object starts at its own header block...
    auto other = LayoutFactory::createDataLayoutObject();
    other->generateDataFromDate(q, "Business");
    // The fifth step shows that the walk starts over at the header after the end.
    EXPECT_EQ(walkTypes(*other, 5), (std::vector<std::int32_t>{0, 1, 1, -1, 0}));
    // ...and so does the interrupted one once it builds its next report.
    interrupted->generateDataFromDate(q, "Business");
    EXPECT_EQ(walkTypes(*interrupted, 4), (std::vector<std::int32_t>{0, 1, 1, -1}));

    // A generator whose layout object was left mid-walk still writes a whole report.
    ExportReportGenerator generator;
    generator.dlo_->generateDataFromDate(q, "Business");
    // Leaves the generator's own layout object past its header, so generateReport has to rewind it
    // or the file would lack the header block.
    generator.dlo_->getNext();
    ASSERT_EQ(generator.generateReport(q), std::nullopt);
    auto csv = generator.generateCSV();
    ASSERT_TRUE(csv);
    // Searching backwards from position 0 can only match at the very start, so this is a "starts
    // with" check.
    EXPECT_EQ(std::string(csv->begin(), csv->end()).rfind("\n, Date:, 15-Mar-2024\n", 0), 0u);
}

TEST(MileageLayout, ColumnSetsFollowTheTwoOptionsByPosition) {
    struct Case {
        bool vehicle, merchants;
        std::vector<std::string> titles;
        // Zero-based positions of the distance and deduction columns, which are the last two in
        // each set: 3 and 4 of five columns, 5 and 6 of seven.
        std::vector<std::int32_t> totals;
        // Each option adds a column 70 wide: 580, 650 with one, 720 with both.
        double tableWidth;
    };
    const Case cases[] = {
        {false, false, {"Date", "From", "To", "Distance", "Deduction"}, {3, 4}, 580},
        {true, false, {"Date", "From", "To", "Vehicle", "Mileage", "Deduction"}, {4, 5}, 650},
        {false, true, {"Date", "From", "To", "Merchants", "Mileage", "Deduction"}, {4, 5}, 650},
        {true, true, {"Date", "From", "To", "Vehicle", "Merchants", "Mileage", "Deduction"}, {5, 6}, 720},
    };
    for (const auto& c : cases) {
        ReportQuery q;
        q.reportOptionsArr_ = ReportQuery::defaultOptions();
        // The options are told apart by their place in the array alone: 0 is the vehicle, 1 the
        // merchants. Reordering the defaults would swap the columns.
        q.reportOptionsArr_[0]->isSelected_ = c.vehicle;
        q.reportOptionsArr_[1]->isSelected_ = c.merchants;
        LayoutWrapper wrapper;
        auto heading = wrapper.getMileageTableLayoutHeading(q.reportOptionsArr_);
        std::vector<std::string> titles;
        std::int32_t width = 0;
        for (const auto& cell : heading) {
            titles.push_back(cell->data_);
            width += cell->fieldAttr_->width_;
            EXPECT_EQ(cell->fieldAttr_->alignment_, NSTextAlignment::Center);
        }
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(width, c.tableWidth);
        EXPECT_EQ(wrapper.getMileagePageTotalColumnsArr(), c.totals);
        EXPECT_EQ(wrapper.getMileageFieldAttrArr().size(), c.titles.size());
        // This width is worked out from the query without the wrapper, and has to agree with the
        // sum of the cells' widths.
        EXPECT_EQ(ExportReportGenerator::calculateTableWidth(q), c.tableWidth);
    }
}

// The keys alternate between the two columns of the header block: those 65 wide stand on the
// right, those 100 wide on the left.
TEST(HeaderLayout, KeysAndTheirWidths) {
    LayoutWrapper wrapper;
    auto keys = wrapper.getHeaderLayoutHeading();
    std::vector<std::pair<std::string, std::int32_t>> got;
    for (const auto& key : keys) got.emplace_back(key->data_, key->fieldAttr_->width_);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::int32_t>>{{"Date:", 65},
                                                                      {"Employee Name:", 100},
                                                                      {"Duration:", 65},
                                                                      {"Deductions:", 100},
                                                                      {"Distance:", 100},
                                                                      {"Purpose:", 65}}));
    for (const auto& style : wrapper.getHeaderFieldAttrArr()) EXPECT_EQ(style->width_, 200);
}

}  // namespace
