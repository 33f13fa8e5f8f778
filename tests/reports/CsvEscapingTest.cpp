#include <algorithm>
#include <string>

#include "reports/CSVRenderer.h"
#include "reports/ExportReportGenerator.h"
#include "tests/reports/ReportFixture.h"

namespace {

TEST(CsvSafeValue, KeepsOrdinaryValuesAndDefusesTheRest) {
    struct Case {
        const char* value;
        const char* safe;
    };
    const Case cases[] = {
        {"05-Feb-2024", "05-Feb-2024"},
        {"$ 12.50", "$ 12.50"},
        {"", ""},
        {"12 Main St, Springfield", "12 Main St  Springfield"},
        {"Acme, Bolt", "Acme  Bolt"},
        {"The \"Best\" Diner", "The \"\"Best\"\" Diner"},
        {"line one\nline two\r\nend", "line one line two  end"},
        {"=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"\"http://x\"\")"},
        {"+1 555 0100", "'+1 555 0100"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"a=b", "a=b"},
        {" =1+2", "' =1+2"},
        {"\t=HYPERLINK(\"x\")", "'\t=HYPERLINK(\"\"x\"\")"},
        {" \t @SUM(A1)", "' \t @SUM(A1)"},
        {"\n-1", "' -1"},
        {"   ", "   "},
        {" a=b", " a=b"},
    };
    for (const auto& c : cases) EXPECT_EQ(CSVRenderer::safeValue(c.value), c.safe) << c.value;
}

TEST_F(ReportTest, ValuesThatWouldBreakARowAreMadeSafeInEveryCell) {
    auto trip = addTrip(localTime(2024, 2, 5, 9), "Business", "1609.344", "Pier 4, \"North\" Gate", "Line\nTwo");
    auto merchant = addMerchant("=cmd|' /C calc'!A0");
    link(*trip, *merchant);
    addExpense(*trip, localTime(2024, 2, 5, 10), "@Meals, team", "7");

    auto q = query(localTime(2024, 2, 1), localTime(2024, 2, 29), "Business", "CSV", false, true);
    q->emp_name_ = "Lee, Pat";
    ExportReportGenerator generator;
    ASSERT_EQ(generator.generateReport(q), std::nullopt);
    auto bytes = generator.generateCSV();
    ASSERT_TRUE(bytes);
    std::string csv(bytes->begin(), bytes->end());

    // The name no longer splits its header line into an extra field.
    EXPECT_NE(csv.find("\n, Employee Name:, Lee  Pat\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\n \"05-Feb-2024\", \"Pier 4  \"\"North\"\" Gate\", \"Line Two\", \"'=cmd|' /C calc'!A0\", "
                       "\"1.0 mi\", \"$ 0.56\",\n"),
              std::string::npos)
        << csv;
    EXPECT_NE(csv.find("\n \"Business\", \"05-Feb-2024\", \"'@Meals  team\", \"$ 7.00\","), std::string::npos) << csv;
    // No value adds a line: six header lines, then per table two empty lines, its heading and one row.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 6 + 4 + 4);
}

}  // namespace
