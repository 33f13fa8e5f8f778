#include "platform/foundation/StringFormat.h"
#include "reports/ExportReportGenerator.h"
#include "store/AppConstants.h"
#include "tests/reports/PdfReader.h"
#include "tests/reports/ReportFixture.h"

namespace {

struct PagingCase {
    const char* name;
    int trips;
    int expenses;
    std::vector<int> tripsPerPage;     // pages of the mileage table
    std::vector<int> expensesPerPage;  // pages of the expense table
};

class PdfPagingTest : public ReportTest, public ::testing::WithParamInterface<PagingCase> {};

std::string money(int cents) { return stringWithFormat("$ %0.2f", cents / 100.0); }

// Trips of one mile on days of January, expenses of $ 1 dated in February, so
// a page's trip rows are its "-Jan-2024" texts and its expense rows its
// "-Feb-2024" texts (the header prints neither month).
TEST_P(PdfPagingTest, TablesBreakEveryTwentyFiveRowsWithAPageTotal) {
    const auto& c = GetParam();
    std::shared_ptr<TripData> first;
    for (int i = 0; i < c.trips; ++i) {
        auto trip = addTrip(localTime(2024, 1, 2 + i / 2, 8 + i % 2), "Business", "1609.344");
        if (!first) first = trip;
    }
    for (int i = 0; i < c.expenses; ++i) addExpense(*first, localTime(2024, 2, 2 + i / 2, 8 + i % 2), "Fuel", "1");

    ExportReportGenerator generator;
    ASSERT_EQ(generator.generateReport(query(localTime(2023, 12, 31), localTime(2024, 3, 1), "Business", "PDF")),
              std::nullopt);
    auto pages = readPdf(AppConstants::getPDFFileName());
    ASSERT_EQ(pages.size(), c.tripsPerPage.size() + c.expensesPerPage.size());

    std::size_t p = 0;
    for (int rows : c.tripsPerPage) {
        const PdfPage& page = pages[p++];
        SCOPED_TRACE("page " + std::to_string(p));
        EXPECT_EQ(page.count("-Jan-2024"), static_cast<std::size_t>(rows));
        EXPECT_EQ(page.count("-Feb-2024"), 0u);
        EXPECT_EQ(page.countWords("Deduction"), 1u);  // the heading, repeated on every page
        // The total of the page's own rows closes it.
        auto distance = stringWithFormat("%0.1f mi", static_cast<double>(rows));
        auto at = page.text.rfind(distance);
        ASSERT_NE(at, std::string::npos) << page.text;
        EXPECT_NE(page.text.find(money(56 * rows), at), std::string::npos) << page.text;
        if (rows > 0) {
            EXPECT_LT(page.text.rfind("-Jan-2024"), at);
        }
    }
    for (int rows : c.expensesPerPage) {
        const PdfPage& page = pages[p++];
        SCOPED_TRACE("page " + std::to_string(p));
        EXPECT_EQ(page.count("-Feb-2024"), static_cast<std::size_t>(rows));
        EXPECT_EQ(page.countWords("Category"), 1u);
        EXPECT_EQ(page.count("Expense Log"), p == c.tripsPerPage.size() + 1 ? 1u : 0u);
        auto at = page.text.rfind("Total:");
        ASSERT_NE(at, std::string::npos) << page.text;
        EXPECT_NE(page.text.find(money(100 * rows), at), std::string::npos) << page.text;
    }
    for (std::size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(pages[i].count("Approved:"), i + 1 == pages.size() ? 1u : 0u) << "page " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Breaks, PdfPagingTest,
    ::testing::Values(
        // The header block counts as a row: the first page holds 23 trips, the
        // first expense page 24 expenses, every later page 25 rows.
        PagingCase{"TwentyTwoTrips", 22, 0, {22}, {0}},
        PagingCase{"FirstPageExactlyFull", 23, 0, {23, 0}, {0}},
        PagingCase{"OneTripOnPageTwo", 24, 1, {23, 1}, {1}},
        PagingCase{"LaterPagesExactlyFull", 48, 24, {23, 25, 0}, {24, 0}},
        PagingCase{"ThirdPages", 49, 50, {23, 25, 1}, {24, 25, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
