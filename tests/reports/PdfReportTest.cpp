#include <regex>

#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>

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

// The rate beside the mileage table is the one that prices its rows: the
// report's type on the card of its period, Business when it holds every type.
TEST_F(PdfReportTest, TheMileageRateIsThatOfTheReportsTypeAndPeriod) {
    UpgradeAppInstall::setMileageRateCard();
    addTrip(localTime(2022, 4, 12, 9), "Medical", "16093.44", "Home", "City Clinic");
    addTrip(localTime(2022, 6, 3, 9), "Business", "16093.44", "Home", "Harbor Depot");
    addTrip(localTime(2024, 2, 5, 9), "Charity", "16093.44", "Home", "Food Bank");
    struct Case {
        int year;
        const char* type;
        const char* rate;
        const char* deduction;
    };
    for (const Case& c : {Case{2022, "Medical", "0.180/mi", "$ 1.80"}, Case{2022, "All", "0.585/mi", "$ 7.65"},
                          Case{2024, "Charity", "0.140/mi", "$ 1.40"}, Case{2024, "Business", "0.560/mi", ""}}) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.year));
        auto pages = generate(query(localTime(c.year, 1, 1), localTime(c.year, 12, 31), c.type, "PDF"));
        ASSERT_FALSE(pages.empty());
        EXPECT_TRUE(inReadingOrder(pages[0].text, {"Mileage Log", "Mileage Rate:", c.rate, c.deduction}));
    }
}

}  // namespace
