#include <regex>

#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>

#include "platform/foundation/StringFormat.h"
#include "platform/graphics/Bundle.h"
#include "platform/graphics/ImageCodec.h"
#include "reports/ExportReportGenerator.h"
#include "store/AppConstants.h"
#include "tracking/rates/UpgradeAppInstall.h"
#include "tests/reports/PdfReader.h"
#include "tests/reports/ReportFixture.h"

namespace {

// Each text found after the one before it.
::testing::AssertionResult inReadingOrder(const std::string& text, const std::vector<std::string>& parts) {
    std::size_t at = 0;
    for (const auto& part : parts) {
        auto found = text.find(part, at);
        if (found == std::string::npos) return ::testing::AssertionFailure() << "\"" << part << "\" not in order in:\n" << text;
        at = found + part.size();
    }
    return ::testing::AssertionSuccess();
}

class PdfReportTest : public ReportTest {
protected:
    std::vector<PdfPage> generate(const std::shared_ptr<ReportQuery>& q) {
        ExportReportGenerator generator;
        auto error = generator.generateReport(q);
        EXPECT_EQ(error, std::nullopt);
        return readPdf(AppConstants::getPDFFileName());
    }
};

TEST_F(PdfReportTest, AReaderFindsThePagesTheirSizeAndTheFirstPagesTexts) {
    addTwoMonthLog();
    auto pages = generate(query(localTime(2024, 2, 1), localTime(2024, 3, 31), "Business", "PDF"));
    ASSERT_EQ(pages.size(), 2u);
    for (const auto& page : pages) {
        EXPECT_NEAR(page.width, 750, 0.01);
        EXPECT_NEAR(page.height, 1060.735887096774, 0.01);
    }
    const PdfPage& first = pages[0];
    EXPECT_TRUE(inReadingOrder(first.text, {"Drivlo", "Mileage and Expense Log"}));
    EXPECT_TRUE(inReadingOrder(first.text, {"Employee Name:", "Pat Lee", "Deductions:", "$ 14.00", "Distance:",
                                            "25.00 mi"}));
    EXPECT_TRUE(inReadingOrder(first.text, {"Date:", "15-Mar-2024", "Duration:", "01-Feb-2024 to 31-Mar-2024",
                                            "Purpose:", "Business"}));
    EXPECT_TRUE(inReadingOrder(first.text, {"Mileage Log", "Mileage Rate:", "0.560/mi"}));
    EXPECT_TRUE(inReadingOrder(first.text, {"Date", "From", "To", "Distance", "Deduction", "05-Feb-2024",
                                            "12 Main St, Springfield", "400 Oak Ave,", "10.0 mi", "$ 5.60",
                                            "02-Mar-2024", "Home", "Harbor Depot", "15.0 mi", "$ 8.40", "25.0 mi",
                                            "$ 14.00"}));
    EXPECT_EQ(first.count("Expense Log"), 1u);  // only within the page title
    EXPECT_EQ(first.text.find("Submitted"), std::string::npos);

    const PdfPage& last = pages[1];
    EXPECT_TRUE(inReadingOrder(last.text, {"Expense Log", "Trip Purpose", "Date", "Category", "Amount", "Business",
                                           "05-Feb-2024", "Tolls", "$ 3.25", "Total:", "$ 55.75"}));
    EXPECT_TRUE(inReadingOrder(last.text, {"Submitted", "Approved:", "Date:"}));
}

TEST_F(PdfReportTest, PartsSitWhereTheLayoutPutsThem) {
    addTwoMonthLog();
    struct Case {
        bool vehicle, merchants;
        double left;
    };
    for (const Case& c : {Case{false, false, 85}, Case{true, false, 50}, Case{true, true, 15}}) {
        auto pages = generate(query(localTime(2024, 2, 1), localTime(2024, 3, 31), "Business", "PDF", c.vehicle,
                                    c.merchants));
        ASSERT_EQ(pages.size(), 2u);
        // A left-aligned cell starts its text after a space.
        const PdfWord* date = pages[0].word("05-Feb-2024");
        ASSERT_TRUE(date);
        EXPECT_GT(date->x, c.left + 1) << c.left;
        EXPECT_LT(date->x, c.left + 6) << c.left;
        // The first trip row spans y 210 to 240 (rows start at 180, after the heading row).
        EXPECT_GT(date->y, 210);
        EXPECT_LT(date->y + date->height, 240);
        // The expense table is not centred: it starts at the mileage table's left edge.
        const PdfWord* tolls = pages[1].word("Tolls");
        ASSERT_TRUE(tolls);
        EXPECT_GT(tolls->x, c.left + 220 + 1);
        EXPECT_LT(tolls->x, c.left + 220 + 6);
    }
    auto pages = generate(query(localTime(2024, 2, 1), localTime(2024, 3, 31), "Business", "PDF"));
    const PdfWord* title = pages[0].word("Mileage", 100);  // the table's title, below the page title
    ASSERT_TRUE(title);
    EXPECT_NEAR(title->x, 85, 1.5);  // the 4-point indent applies to wrapped lines only
    EXPECT_GT(title->y, 158);
    EXPECT_LT(title->y, 175);
    const PdfWord* approved = pages[1].word("Approved:");
    ASSERT_TRUE(approved);
    EXPECT_NEAR(approved->x, 320, 1);
    EXPECT_NEAR(approved->y, 1060.735887096774 - 120, 4);
}

TEST_F(PdfReportTest, TheHeaderIconIsDrawnWhenTheBundleHasOne) {
    auto resources = home() / "Resources";
    std::filesystem::create_directories(resources);
    auto png = encodePNG(4, 4, std::vector<std::uint32_t>(16, packPremultiplied(255, 0, 0, 255)));
    ASSERT_TRUE(png);
    ASSERT_TRUE(NSFileManager::createFileAtPath((resources / "AppIcon.png").string(), *png));

    auto redAtIcon = [&]() {
        std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(AppConstants::getPDFFileName()));
        std::unique_ptr<poppler::page> page(doc->create_page(0));
        poppler::page_renderer renderer;
        poppler::image image = renderer.render_page(page.get(), 72, 72);
        // The icon's square is (85, 15) to (115, 45).
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.const_data() + 30 * image.bytes_per_row());
        std::uint32_t pixel = row[100];
        return ((pixel >> 16) & 0xFF) > 200 && ((pixel >> 8) & 0xFF) < 50 && (pixel & 0xFF) < 50;
    };

    generate(query(localTime(2024, 2, 1), localTime(2024, 3, 31), "Business", "PDF"));
    EXPECT_FALSE(redAtIcon());  // no resource folder: drawn without the icon
    Bundle::setResourceDirectory(resources.string());
    generate(query(localTime(2024, 2, 1), localTime(2024, 3, 31), "Business", "PDF"));
    EXPECT_TRUE(redAtIcon());
}

// The rate beside the mileage table is the one that prices its rows, each on
// the card of its own day; "varies" when the rows are priced at several. A
// table without rows names its type's rate (Business when it holds every type)
// on the period's first day.
TEST_F(PdfReportTest, TheMileageRateIsThatOfTheRowsBelowIt) {
    UpgradeAppInstall::setMileageRateCard();
    addTrip(localTime(2022, 4, 12, 9), "Medical", "16093.44", "Home", "City Clinic");
    addTrip(localTime(2022, 6, 3, 9), "Business", "16093.44", "Home", "Harbor Depot");
    addTrip(localTime(2024, 2, 5, 9), "Charity", "16093.44", "Home", "Food Bank");
    struct Case {
        int from, to;
        const char* type;
        const char* rate;
        const char* deduction;
    };
    for (const Case& c : {Case{2022, 2022, "Medical", "0.180/mi", "$ 1.80"}, Case{2022, 2022, "All", "varies", "$ 7.65"},
                          Case{2024, 2024, "Charity", "0.140/mi", "$ 1.40"}, Case{2024, 2024, "Business", "0.560/mi", ""},
                          Case{2005, 2024, "Business", "0.585/mi", "$ 5.85"}, Case{2005, 2024, "All", "varies", ""}}) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.from) + "-" + std::to_string(c.to));
        auto pages = generate(query(localTime(c.from, 1, 1), localTime(c.to, 12, 31), c.type, "PDF"));
        ASSERT_FALSE(pages.empty());
        EXPECT_TRUE(inReadingOrder(pages[0].text, {"Mileage Log", "Mileage Rate:", c.rate, c.deduction}));
    }
}

// Hundredths and tenths as printed ("264.55" is 26455, "207.0" is 2070).
std::int64_t unitsOf(const std::string& number) {
    std::int64_t units = 0;
    for (char c : number)
        if (c >= '0' && c <= '9') units = units * 10 + (c - '0');
    return units;
}

std::vector<std::int64_t> matches(const std::string& text, const std::regex& pattern) {
    std::vector<std::int64_t> found;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        found.push_back(unitsOf((*it)[1].str()));
    return found;
}

std::int64_t sum(const std::vector<std::int64_t>& values) {
    std::int64_t total = 0;
    for (auto v : values) total += v;
    return total;
}

// Trips over 22 years (before the first card, on the seeded cards, after the
// last), with distances whose deductions and tenths round every way: the
// header's distance and deduction are the sums of the rows as printed, each
// page's total the sum of its own rows, and the pages' totals add up to the
// header. The CSV carries the same header over the same rows.
TEST_F(PdfReportTest, AMultiYearReportsHeaderAndPageTotalsAddUpItsRows) {
    UpgradeAppInstall::setMileageRateCard();
    clock().set(localTime(2026, 6, 1, 12).timeIntervalSince1970());
    const int trips = 60;
    for (int i = 0; i < trips; ++i) {
        const int year = 2005 + (i * 7) % 22;
        const double miles = 3.04 + i * 1.0373;
        addTrip(localTime(year, 1 + i % 12, 1 + i % 27, 8 + i % 10), i % 5 == 4 ? "Medical" : "Business",
                stringWithFormat("%.4f", miles * 1609.344).c_str(), "Home", "Site " + std::to_string(i));
    }
    auto q = query(localTime(2005, 1, 1), localTime(2026, 12, 31), "All", "PDF");
    auto pages = generate(q);
    ASSERT_GE(pages.size(), 4u) << "three pages of rows and the expense page";

    const std::regex deductions(R"(Deductions:\s*\$ (\d+\.\d\d))"), distance(R"(Distance:\s*(\d+\.\d\d) mi)");
    const auto headerDeduction = matches(pages[0].text, deductions);
    const auto headerDistance = matches(pages[0].text, distance);
    ASSERT_EQ(headerDeduction.size(), 1u);
    ASSERT_EQ(headerDistance.size(), 1u);
    EXPECT_TRUE(inReadingOrder(pages[0].text, {"Mileage Log", "Mileage Rate:", "varies"}));

    const std::regex amount(R"(\$ (\d+\.\d\d))"), tenths(R"((\d+\.\d) mi)");
    std::int64_t pageDeductions = 0, pageDistances = 0, rowDeductions = 0, rowDistances = 0;
    std::size_t rows = 0;
    for (const auto& page : pages) {
        if (page.count("Trip Purpose")) break;  // the expense table
        // The table's rows, then the page's total row (below the first page's header block).
        const auto title = page.text.find("Mileage Rate:");
        const std::string table = page.text.substr(page.text.find("Deduction", title == std::string::npos ? 0 : title));
        auto amounts = matches(table, amount), distances = matches(table, tenths);
        ASSERT_GE(amounts.size(), 2u);
        ASSERT_EQ(amounts.size(), distances.size());
        const auto pageDeduction = amounts.back(), pageDistance = distances.back();
        amounts.pop_back();
        distances.pop_back();
        EXPECT_EQ(sum(amounts), pageDeduction) << "page " << &page - &pages[0] + 1;
        EXPECT_EQ(sum(distances), pageDistance) << "page " << &page - &pages[0] + 1;
        rows += amounts.size();
        rowDeductions += sum(amounts);
        rowDistances += sum(distances);
        pageDeductions += pageDeduction;
        pageDistances += pageDistance;
    }
    EXPECT_EQ(rows, static_cast<std::size_t>(trips));
    EXPECT_EQ(headerDeduction[0], rowDeductions);
    EXPECT_EQ(headerDeduction[0], pageDeductions);
    EXPECT_EQ(headerDistance[0], rowDistances * 10) << "two decimals over rows of one";
    EXPECT_EQ(headerDistance[0], pageDistances * 10);

    q->fileType_ = "CSV";
    ExportReportGenerator generator;
    ASSERT_EQ(generator.generateReport(q), std::nullopt);
    auto csv = generator.generateCSV();
    ASSERT_TRUE(csv);
    const std::string text(csv->begin(), csv->end());
    EXPECT_NE(text.find(stringWithFormat("\n, Deductions:, $ %0.2f\n", headerDeduction[0] / 100.0)), std::string::npos);
    EXPECT_NE(text.find(stringWithFormat("\n, Distance:, %0.2f mi\n", headerDistance[0] / 100.0)), std::string::npos);
    EXPECT_EQ(sum(matches(text, std::regex(R"re("\$ (\d+\.\d\d)",)re"))), rowDeductions);
}

}  // namespace
