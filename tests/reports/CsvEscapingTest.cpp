#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "reports/CSVRenderer.h"
#include "reports/ExportReportGenerator.h"
#include "store/AppSettingManager.h"
#include "tests/reports/ReportFixture.h"

namespace {

TEST(CsvSafeValue, KeepsOrdinaryValuesAndDefusesTheRest) {
    struct Case {
        const char* value;
        const char* quoted;  // within a field between double quotes
        const char* bare;    // in a field written without them
    };
    const Case cases[] = {
        {"05-Feb-2024", "05-Feb-2024", "05-Feb-2024"},
        {"$ 12.50", "$ 12.50", "$ 12.50"},
        {"", "", ""},
        {"12 Main St, Springfield", "12 Main St  Springfield", "12 Main St  Springfield"},
        {"Acme, Bolt", "Acme  Bolt", "Acme  Bolt"},
        {"The \"Best\" Diner", "The \"\"Best\"\" Diner", "The \"Best\" Diner"},
        {"Dana \"Q\"", "Dana \"\"Q\"\"", "Dana \"Q\""},
        {"\"", "\"\"", "\""},
        {"line one\nline two\r\nend", "line one line two  end", "line one line two  end"},
        {"=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"\"http://x\"\")", "'=HYPERLINK(\"http://x\")"},
        {"+1 555 0100", "'+1 555 0100", "'+1 555 0100"},
        {"-2+3", "'-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)", "'@SUM(A1)"},
        {"a=b", "a=b", "a=b"},
        {" =1+2", "' =1+2", "' =1+2"},
        {"\t=HYPERLINK(\"x\")", "'\t=HYPERLINK(\"\"x\"\")", "'\t=HYPERLINK(\"x\")"},
        {" \t @SUM(A1)", "' \t @SUM(A1)", "' \t @SUM(A1)"},
        {"\n-1", "' -1", "' -1"},
        {"   ", "   ", "   "},
        {" a=b", " a=b", " a=b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CSVRenderer::safeValue(c.value), c.quoted) << c.value;
        EXPECT_EQ(CSVRenderer::safeValue(c.value, false), c.bare) << c.value;
    }
}

// An amount is the currency symbol, a space and its figure: a negative figure
// carries the guard as a negative distance does, whatever the symbol.
TEST(CsvSafeValue, AnAmountWhoseFigureStartsLikeAFormulaIsGuardedAsAFigureAlone) {
    struct Case {
        const char* value;
        const char* symbol;
        const char* safe;
    };
    const Case cases[] = {
        {"$ -0.06", "$", "'$ -0.06"},
        {"$ 0.56", "$", "$ 0.56"},
        {"\u20AC -12.50", "\u20AC", "'\u20AC -12.50"},
        {"R$ +3.00", "R$", "'R$ +3.00"},
        {"-0.1 mi", "$", "'-0.1 mi"},
        {" -0.06", "", "' -0.06"},  // no symbol: the figure alone
        {"$ -0.06", "\u20AC", "$ -0.06"},  // not an amount of this currency
        {"$5 -off", "$", "$5 -off"},
        {"$", "$", "$"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CSVRenderer::safeValue(c.value, true, c.symbol), c.safe) << c.value;
        EXPECT_EQ(CSVRenderer::safeValue(c.value, false, c.symbol), c.safe) << c.value;
    }
}

// Through the writer: every figure of a negative trip and expense (the row's
// distance and deduction, the expense's amount, the header's two totals)
// carries the guard alike, in dollars and in euros; positive figures none.
TEST_F(ReportTest, NegativeFiguresAreGuardedAlikeInEveryCell) {
    struct Case {
        const char* currency;
        const char* meters;
        const char* amount;
        std::vector<std::string> lines;  // each found whole in the file
    };
    const Case cases[] = {
        {"USD", "-160.9344", "-7",
         {"\n, Deductions:, '$ -0.06\n", "\n, Distance:, '-0.10 mi\n",
          "\n \"05-Feb-2024\", \"Home\", \"Work\", \"'-0.1 mi\", \"'$ -0.06\",\n",
          "\n \"Business\", \"05-Feb-2024\", \"Fuel\", \"'$ -7.00\","}},
        {"EUR", "-160.9344", "-7",
         {"\n, Deductions:, '\u20AC -0.06\n", "\n \"05-Feb-2024\", \"Home\", \"Work\", \"'-0.1 mi\", \"'\u20AC -0.06\",\n",
          "\n \"Business\", \"05-Feb-2024\", \"Fuel\", \"'\u20AC -7.00\","}},
        {"USD", "1609.344", "7",
         {"\n, Deductions:, $ 0.56\n", "\n, Distance:, 1.00 mi\n",
          "\n \"05-Feb-2024\", \"Home\", \"Work\", \"1.0 mi\", \"$ 0.56\",\n",
          "\n \"Business\", \"05-Feb-2024\", \"Fuel\", \"$ 7.00\","}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.currency) + " " + c.meters);
        for (const auto& trip : TripDataTable().getAll()) TripDataTable().remove(trip->t_id_);
        AppSettingManager::setCurrency(c.currency);
        auto trip = addTrip(localTime(2024, 2, 5, 9), "Business", c.meters, "Home", "Work");
        addExpense(*trip, localTime(2024, 2, 5, 10), "Fuel", c.amount);
        ExportReportGenerator generator;
        ASSERT_EQ(generator.generateReport(query(localTime(2024, 2, 1), localTime(2024, 2, 29), "Business", "CSV")),
                  std::nullopt);
        auto bytes = generator.generateCSV();
        ASSERT_TRUE(bytes);
        std::string csv(bytes->begin(), bytes->end());
        for (const auto& line : c.lines) EXPECT_NE(csv.find(line), std::string::npos) << line << " in\n" << csv;
    }
}

// The employee name is a header value, written bare: commas cannot split its
// line, formulas do not run, and its quotes stay as typed.
TEST_F(ReportTest, TheEmployeeNameReadsAsTypedInItsBareField) {
    struct Case {
        const char* name;
        const char* line;
    };
    const Case cases[] = {
        {"Pat Lee", "\n, Employee Name:, Pat Lee\n"},
        {"Lee, Pat", "\n, Employee Name:, Lee  Pat\n"},
        {"Dana \"Q\"", "\n, Employee Name:, Dana \"Q\"\n"},
        {"\"Q\" Dana, Jr.", "\n, Employee Name:, \"Q\" Dana  Jr.\n"},
        {"=1+2", "\n, Employee Name:, '=1+2\n"},
    };
    addTrip(localTime(2024, 2, 5, 9), "Business", "1609.344", "Home", "Work");
    for (const auto& c : cases) {
        auto q = query(localTime(2024, 2, 1), localTime(2024, 2, 29), "Business", "CSV");
        q->emp_name_ = c.name;
        ExportReportGenerator generator;
        ASSERT_EQ(generator.generateReport(q), std::nullopt);
        auto bytes = generator.generateCSV();
        ASSERT_TRUE(bytes);
        std::string csv(bytes->begin(), bytes->end());
        EXPECT_NE(csv.find(c.line), std::string::npos) << c.name << " in\n" << csv;
        EXPECT_EQ(std::count(csv.begin(), csv.end(), '"'), 2 * (5 + 5 + 4) + std::count(c.line, c.line + std::strlen(c.line), '"'))
            << "only the table cells are quoted: " << csv;
    }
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
