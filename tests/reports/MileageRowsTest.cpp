/*
 * Follows report rows from stored trips to page totals. LayoutWrapper supplies the column styles,
 * a row builder chosen from the options turns trips into rows of printed cells, and
 * DataLayoutMerger adds such cells up again from their text. Two orders of calls matter: the tests
 * request a table's heading from the wrapper before they take its field styles, and getTotalRow
 * works on the table that getNext returned last. Many expected totals come from pages typed in by
 * hand, so they do not depend on stored trips.
 */
#include "platform/foundation/NSLocale.h"
#include "reports/DataLayoutMerger.h"
#include "reports/LayoutWrapper.h"
#include "reports/PageTotals.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportExpenseManager.h"
#include "store/AppSettingManager.h"
#include "tests/reports/ReportFixture.h"
#include "tracking/rates/UpgradeAppInstall.h"

namespace {

// Reads through each cell pointer, so a row must not hold a null cell.
std::vector<std::string> texts(const ReportRow& row) {
    std::vector<std::string> all;
    for (const auto& cell : row) all.push_back(cell->data_);
    return all;
}

// True for T and for any class derived from it, and false for a null report.
template <class T>
bool isA(const std::shared_ptr<MileageReport>& report) {
    return dynamic_cast<T*>(report.get()) != nullptr;
}

TEST(ReportBuilderChoice, OptionsPickTheRowBuilder) {
    EXPECT_TRUE(isA<BasicReport>(ReportBuilder().build()));
    EXPECT_TRUE(isA<VehicleReport>(ReportBuilder().vehicle().build()));
    EXPECT_TRUE(isA<MerchantReport>(ReportBuilder().merchant().build()));
    EXPECT_TRUE(isA<MerchantVehicleReport>(ReportBuilder().merchant().vehicle().build()));
    // The order in which the options are switched on makes no difference.
    EXPECT_TRUE(isA<MerchantVehicleReport>(ReportBuilder().vehicle().merchant().build()));
    // Without the basic flag every combination falls back to the basic builder.
    EXPECT_TRUE(isA<BasicReport>(ReportCreator::createObject(ReportOptions{false, true, true})));
}

TEST(MerchantsCell, NamesInListOrder) {
    auto named = [](const char* name) {
        auto merchant = std::make_shared<MerchantData>();
        merchant->name_ = name;
        return merchant;
    };
    EXPECT_EQ(MerchantReport::getMerchantStr({}), "");
    EXPECT_EQ(MerchantReport::getMerchantStr({named("a")}), "a");
    EXPECT_EQ(MerchantReport::getMerchantStr({named("a"), named("b"), named("c")}), "a, b, c");
    // A null entry is dropped together with its separator, giving "a, c" and not "a, , c".
    EXPECT_EQ(MerchantVehicleReport::getMerchantStr({named("a"), nullptr, named("c")}), "a, c");
}

TEST_F(ReportTest, RowsCarryEveryColumnAndEmptyTextsForMissingParts) {
    addTwoMonthLog();
    auto bare = addTrip(localTime(2024, 3, 12, 7), "Business", "0");  // no places, vehicle or merchants
    (void)bare;
    auto q = query(localTime(2024, 3, 1), localTime(2024, 3, 31), "Business", "CSV", true, true);
    LayoutWrapper wrapper;
    // Called for its effect on the wrapper, not for the heading it returns: the styles taken below
    // must match the query's column set.
    wrapper.getMileageTableLayoutHeading(q->reportOptionsArr_);
    auto builder = ReportBuilder::forOptions(q->reportOptionsArr_);
    builder->generateReport(*q, wrapper.getMileageFieldAttrArr(), "Business");
    // Only the Business trips of March count: 02-Mar from the log and the bare one. The log's trip
    // of 10-Mar has another type.
    ASSERT_EQ(builder->mileageReportArr_.size(), 2u);
    EXPECT_EQ(texts(builder->mileageReportArr_[0]),
              (std::vector<std::string>{"02-Mar-2024", "Home", "Harbor Depot", "Van", "Acme", "15.0 mi", "$ 8.40"}));
    // A missing place, vehicle or merchant still takes up its cell. Leaving the cell out would
    // shift the distance and deduction under the wrong headings.
    EXPECT_EQ(texts(builder->mileageReportArr_[1]),
              (std::vector<std::string>{"12-Mar-2024", "", "", "", "", "0.0 mi", "$ 0.00"}));
    // With both options on, column 4 is the merchants column.
    EXPECT_EQ(builder->mileageReportArr_[0][4]->fieldAttr_->width_, 70);
}

TEST_F(ReportTest, ARowIsPricedByTheCardOfItsDayOrTheBuiltInCard) {
    UpgradeAppInstall::setMileageRateCard();
    // Distances are stored as text in metres: 16093.44 / 1609.344 = 10 miles, so the deduction is
    // ten times the rate, here 10 x 0.655 = 6.55.
    addTrip(localTime(2023, 6, 1, 9), "Business", "16093.44");  // the 2023 card: 0.655
    addTrip(localTime(2024, 6, 1, 9), "Business", "16093.44");  // no card: built-in 0.56
    // Also 10 miles, but a Personal trip deducts nothing.
    addTrip(localTime(2024, 6, 2, 9), "Personal", "16093.44");
    auto q = query(localTime(2023, 1, 1), localTime(2024, 12, 31), "All", "CSV");
    BasicReport rows;
    LayoutWrapper wrapper;
    wrapper.getMileageTableLayoutHeading(q->reportOptionsArr_);
    rows.generateReport(*q, wrapper.getMileageFieldAttrArr(), "All");
    ASSERT_EQ(rows.mileageReportArr_.size(), 3u);
    EXPECT_EQ(rows.mileageReportArr_[0][4]->data_, "$ 6.55");
    EXPECT_EQ(rows.mileageReportArr_[1][4]->data_, "$ 5.60");
    EXPECT_EQ(rows.mileageReportArr_[2][4]->data_, "$ 0.00");
}

// cellUnits returns a whole number of the last printed digit, so "$ 12.50" with 2 decimals is 1250
// cents and "10.0 mi" with 1 is 100 tenths. Missing digits are filled up ("7 mi" is 70), surplus
// ones round half away from zero (0.25 is 3, -0.25 is -3), and a comma between digits is skipped.
// Text without a readable number counts as 0, and so does a number of seventeen digits.
TEST(PageTotalCells, ReadThePrintedUnitsOfACell) {
    struct Case {
        const char* text;
        int decimals;
        std::int64_t units;
    };
    const Case cases[] = {{"$ 12.50", 2, 1250}, {"10.0 mi", 1, 100},  {"\u20AC 3.25", 2, 325}, {"16.1 Km", 1, 161},
                          {"$ 12.5", 2, 1250},  {"$ 1,234.5", 2, 123450}, {"7 mi", 1, 70},   {".5 mi", 1, 5},
                          {"Distance", 1, 0},   {"", 2, 0},           {"1.2.3", 2, 0},       {"Total: ", 2, 0},
                          {"-6.3 mi", 1, -63},  {"$ -3.47", 2, -347}, {"-0.0 mi", 1, 0},     {"0.25", 1, 3},
                          {"-0.25", 1, -3},     {"99999999999999999 mi", 1, 0}};
    for (const auto& c : cases) EXPECT_EQ(page_totals::cellUnits(c.text, c.decimals), c.units) << c.text;
}

TEST_F(ReportTest, PageTotalsAddThePrintedValuesWhateverTheLocale) {
    // A German number reader would take "12.50" for twelve hundred and fifty.
    NSLocale::setCurrentLocale(NSLocale::localeWithLocaleIdentifier("de_DE"));
    auto q = query(localTime(2024, 2, 1), localTime(2024, 2, 29), "Business", "PDF", true, false);
    DataLayoutMerger merger;
    merger.generateDataFromDate(q, "Business");
    // Steps over the header block.
    merger.getNext();
    auto mileage = merger.getNext();  // the mileage table is the current one
    ASSERT_TRUE(mileage);
    // The cells need no style, because the total is read from their text and position.
    auto cell = [](const std::string& text) { return makeCell(text, nullptr); };
    // The heading row may stay in the page: its titles hold no number and add 0.
    ReportRows page = {
        {cell("Date"), cell("From"), cell("To"), cell("Vehicle"), cell("Mileage"), cell("Deduction")},
        {cell("05-Feb-2024"), cell("a"), cell("b"), cell("Civic"), cell("10.0 mi"), cell("$ 5.60")},
        {cell("06-Feb-2024"), cell("a"), cell("b"), cell("Van"), cell("2.5 mi"), cell("$ 12.50")},
    };
    auto total = merger.getTotalRow(page);
    // 10.0 + 2.5 = 12.5 and 5.60 + 12.50 = 18.10, both with a decimal point in spite of the German
    // locale.
    EXPECT_EQ(texts(total), (std::vector<std::string>{"", "", "", "", "12.5 mi", "$ 18.10"}));
    for (const auto& c : total) EXPECT_TRUE(c->drawLine_);

    merger.getNext();  // now the expense table
    ReportRows expenses = {{cell("Business"), cell("05-Feb-2024"), cell("Fuel"), cell("$ 40.00")},
                           {cell("Business"), cell("05-Feb-2024"), cell("Tolls"), cell("$ 1,234.5")}};
    auto expenseTotal = merger.getTotalRow(expenses);
    // 40.00 + 1234.50 = 1274.50. The comma in the input is read over, and the total is printed
    // without one.
    EXPECT_EQ(texts(expenseTotal), (std::vector<std::string>{"", "", "Total: ", "$ 1274.50"}));
    EXPECT_EQ(expenseTotal[2]->fieldAttr_->alignment_, NSTextAlignment::Right);
}

// The page totals of a report with the vehicle column (distance and
// deduction in columns 4 and 5), built by hand from printed cells.
class PageTotalTest : public ReportTest {
protected:
    // Leaves the merger on the mileage table. A test that wants expense totals has to call getNext
    // once more. The fixture's own SetUp runs first because the query and the report data rely on
    // it.
    void SetUp() override {
        ReportTest::SetUp();
        merger_.generateDataFromDate(query(localTime(2024, 2, 1), localTime(2024, 2, 29), "Business", "PDF", true, false),
                                     "Business");
        merger_.getNext();
        ASSERT_TRUE(merger_.getNext());  // the mileage table is the current one
    }
    static std::shared_ptr<DataSizePair> cell(const std::string& text) { return makeCell(text, nullptr); }

    DataLayoutMerger merger_;
};

// A trip whose end odometer is below its start prints a negative row; the
// page total is the sum of the rows as printed, so it takes that row off.
TEST_F(PageTotalTest, APageTotalTakesOffANegativeRow) {
    ReportRows page = {
        {cell("Date"), cell("From"), cell("To"), cell("Vehicle"), cell("Mileage"), cell("Deduction")},
        {cell("05-Feb-2024"), cell("a"), cell("b"), cell("Civic"), cell("36.8 mi"), cell("$ 20.58")},
        {cell("06-Feb-2024"), cell("a"), cell("b"), cell("Civic"), cell("-3.1 mi"), cell("$ -1.73")},
    };
    // 36.8 - 3.1 = 33.7 and 20.58 - 1.73 = 18.85.
    EXPECT_EQ(texts(merger_.getTotalRow(page)), (std::vector<std::string>{"", "", "", "", "33.7 mi", "$ 18.85"}));
}

// Rows that cancel out total zero, as the header over them says 0.00: a page
// total adds whole tenths and cents, never binary fractions whose residue
// would print as "-0.0 mi" or "$ -0.00".
TEST_F(PageTotalTest, RowsThatCancelOutTotalZeroOnTheirPage) {
    struct Case {
        std::vector<const char*> distances, amounts;
        const char* distanceTotal;
        const char* amountTotal;
    };
    // In tenths the first case is 3 - 1 - 2 = 0, while 0.3 - 0.1 - 0.2 in doubles leaves about
    // -0.00000000000000003, which prints with a minus sign. The last case really ends below zero
    // (1 + 2 - 4 tenths, 10 + 20 - 31 cents), so a true negative total must keep its sign.
    const Case cases[] = {
        {{"0.3 mi", "-0.1 mi", "-0.2 mi"}, {"$ 0.30", "$ -0.10", "$ -0.20"}, "0.0 mi", "$ 0.00"},
        {{"3.3 mi", "-1.1 mi", "-2.2 mi"}, {"$ 3.30", "$ -1.10", "$ -2.20"}, "0.0 mi", "$ 0.00"},
        {{"-0.3 mi", "0.1 mi", "0.2 mi"}, {"$ -0.30", "$ 0.10", "$ 0.20"}, "0.0 mi", "$ 0.00"},
        {{"2.5 mi", "-2.5 mi"}, {"$ 1.40", "$ -1.40"}, "0.0 mi", "$ 0.00"},
        {{"0.1 mi", "0.2 mi", "-0.4 mi"}, {"$ 0.10", "$ 0.20", "$ -0.31"}, "-0.1 mi", "$ -0.01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distanceTotal + std::string(" from ") + c.distances[0]);
        ReportRows page = {{cell("Date"), cell("From"), cell("To"), cell("Vehicle"), cell("Mileage"), cell("Deduction")}};
        // One index reads both lists, so a case needs as many amounts as distances.
        for (std::size_t i = 0; i < c.distances.size(); ++i)
            page.push_back({cell("05-Feb-2024"), cell("a"), cell("b"), cell("Civic"), cell(c.distances[i]), cell(c.amounts[i])});
        EXPECT_EQ(texts(merger_.getTotalRow(page)),
                  (std::vector<std::string>{"", "", "", "", c.distanceTotal, c.amountTotal}));
    }
    // All mileage cases have to run before this step, since getTotalRow now adds up the amount
    // column instead.
    merger_.getNext();  // now the expense table
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amountTotal + std::string(" from ") + c.amounts[0]);
        ReportRows page;
        for (const char* amount : c.amounts) page.push_back({cell("Business"), cell("05-Feb-2024"), cell("Fuel"), cell(amount)});
        EXPECT_EQ(texts(merger_.getTotalRow(page)), (std::vector<std::string>{"", "", "Total: ", c.amountTotal}));
    }
}

TEST_F(ReportTest, ExpenseRowsFollowTheTripsNewestExpenseFirst) {
    addTwoMonthLog();
    auto q = query(localTime(2024, 2, 1), localTime(2024, 3, 31), "Business", "CSV");
    LayoutWrapper wrapper;
    wrapper.getExpenseTableLayoutHeading();
    auto rows = ReportExpenseManager().getExpenseDataArr(*q, wrapper.getExpenseFieldAttrArr(), "Business");
    // Two expenses belong to the trip of 05-Feb and one to that of 02-Mar. The trips run oldest
    // first, the expenses within a trip newest first.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(texts(rows[0]), (std::vector<std::string>{"Business", "05-Feb-2024", "Tolls", "$ 3.25"}));
    EXPECT_EQ(texts(rows[2]), (std::vector<std::string>{"Business", "02-Mar-2024", "Fuel", "$ 40.00"}));

    // A page total's right-aligned "Total: " leaves the table's own cells as they were.
    DataLayoutMerger merger;
    merger.generateDataFromDate(q, "Business");
    std::shared_ptr<ReportMatrix> table;
    // The third part is the expense table, which also stays the current one for getTotalRow.
    for (int i = 0; i < 3; ++i) table = merger.getNext();
    ASSERT_TRUE(table && table->rows());
    auto total = merger.getTotalRow(*table->rows());
    // 3.25 + 12.50 + 40.00 = 55.75, with the table's heading row adding 0.
    EXPECT_EQ(texts(total), (std::vector<std::string>{"", "", "Total: ", "$ 55.75"}));
    EXPECT_EQ(total[2]->fieldAttr_->alignment_, NSTextAlignment::Right);
    // Row 0 is the heading, so this is the category of the first expense. The total's cell stands
    // in the same column and needs a style of its own: changing a shared one would turn the whole
    // column to the right.
    EXPECT_EQ((*table->rows())[1][2]->fieldAttr_->alignment_, NSTextAlignment::Left);
}

}  // namespace
