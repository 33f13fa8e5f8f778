/*
 * Pins the text of the CSV mileage report. The tests fill the store through the ReportTest
 * fixture, build a query and run generateReport, whose nullopt result they take as success, before
 * they read the outcome back with generateCSV. Most of them compare the whole output with a string
 * put together by the small helpers at the top, so one changed space, comma or line break fails
 * the test. The last one compares bytes between runs instead, to show that repeated CSV reports
 * agree and leave the PDF as it was.
 */
#include <string>
#include <vector>

#include "platform/foundation/Container.h"
#include "reports/ExportReportGenerator.h"
#include "store/AppConstants.h"
#include "store/AppSettingManager.h"
#include "tests/reports/ReportFixture.h"

namespace {

// A missing result becomes an empty string, so it fails as a mismatch with the expected text
// instead of dereferencing an empty optional.
std::string text(const std::optional<Bytes>& bytes) { return bytes ? std::string(bytes->begin(), bytes->end()) : ""; }

// The line break goes before each line, not after it: {"a", "b"} gives "\na\nb". A block therefore
// starts with a break and ends without one, and two blocks joined by "\n\n" stand three breaks
// apart.
std::string lines(const std::vector<std::string>& each) {
    std::string joined;
    for (const auto& line : each) joined += "\n" + line;
    return joined;
}

// The duration is fixed to February and March 2024, so only a test that queries this period can
// use this helper.
std::string header(const std::string& deductions, const std::string& distance, const std::string& purpose) {
    return lines({", Date:, 15-Mar-2024", ", Employee Name:, Pat Lee", ", Duration:, 01-Feb-2024 to 31-Mar-2024",
                  ", Deductions:, " + deductions, ", Distance:, " + distance, ", Purpose:, " + purpose});
}

// Rows go by trip, and within the trip of 05-Feb the tolls come before the parking. Every row, the
// heading included, starts with a space and ends with a comma.
const std::string kBusinessExpenses = lines({
    R"( "Trip Purpose", "Date", "Category", "Amount",)",
    R"( "Business", "05-Feb-2024", "Tolls", "$ 3.25",)",
    R"( "Business", "05-Feb-2024", "Parking", "$ 12.50",)",
    R"( "Business", "02-Mar-2024", "Fuel", "$ 40.00",)",
});

struct ColumnSetCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits or
    // underscores, as GoogleTest requires.
    const char* name;
    bool vehicle;
    bool merchants;
    // The heading row followed by the trip rows.
    std::vector<std::string> mileage;
};

class CsvColumnSetTest : public ReportTest, public ::testing::WithParamInterface<ColumnSetCase> {};

TEST_P(CsvColumnSetTest, WritesThePartsBytesForEachColumnSet) {
    addTwoMonthLog();
    const auto& c = GetParam();
    ExportReportGenerator generator;
    // The period starts at 15:00 and ends at 08:00, yet the header's duration must show the days
    // alone.
    auto q = query(localTime(2024, 2, 1, 15), localTime(2024, 3, 31, 8), "Business", "CSV", c.vehicle, c.merchants);
    ASSERT_EQ(generator.generateReport(q), std::nullopt);

    // The header is the same for every column set: $ 5.60 + $ 8.40 = $ 14.00 and 10.0 + 15.0 =
    // 25.00 mi. The expenses, $ 55.75 in all, are not part of the deductions.
    std::string expected = header("$ 14.00", "25.00 mi", "Business") + "\n\n" + lines(c.mileage) + "\n\n" + kBusinessExpenses;
    EXPECT_EQ(text(generator.generateCSV()), expected);
}

// The distance column is titled "Distance" only when both options are off; with either one on it
// reads "Mileage".
INSTANTIATE_TEST_SUITE_P(
    Columns, CsvColumnSetTest,
    ::testing::Values(
        ColumnSetCase{"NoOption", false, false,
                      {R"( "Date", "From", "To", "Distance", "Deduction",)",
                       R"( "05-Feb-2024", "12 Main St  Springfield", "400 Oak Ave  Shelbyville", "10.0 mi", "$ 5.60",)",
                       R"( "02-Mar-2024", "Home", "Harbor Depot", "15.0 mi", "$ 8.40",)"}},
        ColumnSetCase{"Vehicle", true, false,
                      {R"( "Date", "From", "To", "Vehicle", "Mileage", "Deduction",)",
                       R"( "05-Feb-2024", "12 Main St  Springfield", "400 Oak Ave  Shelbyville", "Civic", "10.0 mi", "$ 5.60",)",
                       R"( "02-Mar-2024", "Home", "Harbor Depot", "Van", "15.0 mi", "$ 8.40",)"}},
        // The merchants cell's ", " separators become spaces like every other comma.
        ColumnSetCase{"Merchant", false, true,
                      {R"( "Date", "From", "To", "Merchants", "Mileage", "Deduction",)",
                       R"( "05-Feb-2024", "12 Main St  Springfield", "400 Oak Ave  Shelbyville", "Acme  Bolt", "10.0 mi", "$ 5.60",)",
                       R"( "02-Mar-2024", "Home", "Harbor Depot", "Acme", "15.0 mi", "$ 8.40",)"}},
        ColumnSetCase{"Both", true, true,
                      {R"( "Date", "From", "To", "Vehicle", "Merchants", "Mileage", "Deduction",)",
                       R"( "05-Feb-2024", "12 Main St  Springfield", "400 Oak Ave  Shelbyville", "Civic", "Acme  Bolt", "10.0 mi", "$ 5.60",)",
                       R"( "02-Mar-2024", "Home", "Harbor Depot", "Van", "Acme", "15.0 mi", "$ 8.40",)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportTest, EveryTypeListsAllTripsAndTotalsThemInTheHeader) {
    addTwoMonthLog();
    ExportReportGenerator generator;
    ASSERT_EQ(generator.generateReport(query(localTime(2024, 2, 1), localTime(2024, 3, 31), "All", "CSV")), std::nullopt);
    // 5.60 + 0.80 + 8.40 + 0.28 = 15.08 and 10.0 + 5.0 + 15.0 + 2.0 = 32.00. The two trips that a
    // Business report leaves out have no expenses, so the expense table is the same as there.
    std::string expected =
        header("$ 15.08", "32.00 mi", "All") + "\n\n" +
        lines({R"( "Date", "From", "To", "Distance", "Deduction",)",
               R"( "05-Feb-2024", "12 Main St  Springfield", "400 Oak Ave  Shelbyville", "10.0 mi", "$ 5.60",)",
               R"( "20-Feb-2024", "City Clinic", "Home", "5.0 mi", "$ 0.80",)",
               R"( "02-Mar-2024", "Home", "Harbor Depot", "15.0 mi", "$ 8.40",)",
               R"( "10-Mar-2024", "Home", "Food Bank", "2.0 mi", "$ 0.28",)"}) +
        "\n\n" + kBusinessExpenses;
    EXPECT_EQ(text(generator.generateCSV()), expected);
}

// The trip is 10 miles: it shows as 16.1 km but is priced as 10 x 0.56 = 5.60. Pricing the
// kilometres would give about 9.02.
TEST_F(ReportTest, KilometreModeShowsKilometresButDeductsOnMilesInEuro) {
    addTwoMonthLog();
    AppSettingManager::setAppUnitString("Km");
    AppSettingManager::setCurrency("EUR");
    ExportReportGenerator generator;
    ASSERT_EQ(generator.generateReport(query(localTime(2024, 2, 1), localTime(2024, 2, 29), "Business", "CSV")),
              std::nullopt);
    std::string csv = text(generator.generateCSV());
    // The header adds up the rows as they read: one row of 16.1 km.
    EXPECT_NE(csv.find("\n, Deductions:, \u20AC 5.60\n, Distance:, 16.10 km\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find(R"("16.1 km", "€ 5.60",)"), std::string::npos) << csv;
    EXPECT_NE(csv.find(R"("Tolls", "€ 3.25",)"), std::string::npos) << csv;
}

// The store does hold trips, but none in January, so it is the date filter that empties the
// report.
TEST_F(ReportTest, AnEmptyPeriodStillWritesTheHeaderAndBothHeadings) {
    addTwoMonthLog();
    ExportReportGenerator generator;
    ASSERT_EQ(generator.generateReport(query(localTime(2024, 1, 1), localTime(2024, 1, 31), "Business", "CSV")),
              std::nullopt);
    // Spelled out because header() carries another duration. Each table shrinks to its heading
    // row.
    std::string expected =
        lines({", Date:, 15-Mar-2024", ", Employee Name:, Pat Lee", ", Duration:, 01-Jan-2024 to 31-Jan-2024",
               ", Deductions:, $ 0.00", ", Distance:, 0.00 mi", ", Purpose:, Business"}) +
        "\n\n" + lines({R"( "Date", "From", "To", "Distance", "Deduction",)"}) + "\n\n" +
        lines({R"( "Trip Purpose", "Date", "Category", "Amount",)"});
    EXPECT_EQ(text(generator.generateCSV()), expected);
}

TEST_F(ReportTest, ACsvReportLeavesThePdfFileAloneAndRepeatsByteForByte) {
    addTwoMonthLog();
    ExportReportGenerator generator;
    ASSERT_EQ(generator.generateReport(query(localTime(2024, 2, 1), localTime(2024, 3, 31), "Business", "PDF")),
              std::nullopt);
    auto pdf = generator.generatePDF();
    // Without this check the comparison of the PDFs at the end would also hold for two missing
    // files.
    ASSERT_TRUE(pdf);

    auto q = query(localTime(2024, 2, 1), localTime(2024, 3, 31), "Business", "CSV");
    ASSERT_EQ(generator.generateReport(q), std::nullopt);
    auto first = generator.generateCSV();
    // The same generator and query run again, so nothing left over from the first run may reach
    // the second file.
    ASSERT_EQ(generator.generateReport(q), std::nullopt);
    EXPECT_EQ(generator.generateCSV(), first);
    EXPECT_EQ(generator.generatePDF(), pdf);
    EXPECT_EQ(AppConstants::getCSVFileName(), (Container::documentDirectory() / "DrivloReport.csv").string());
}

}  // namespace
