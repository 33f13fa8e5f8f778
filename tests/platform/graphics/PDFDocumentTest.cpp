/*
 * The tests write PDF files into the test's home folder and then examine the raw bytes for the
 * header, the number of pages and the page size. They cover an ordinary close, a document finished
 * by its destructor, a path or size refused at creation, and a write that fails only at the end.
 * Errors arrive in two ways: create returns null and fills a string, while close returns an
 * optional that is empty on success.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/graphics/CGContext.h"
#include "platform/graphics/PDFDocument.h"
#include "platform/ui/UIColor.h"
#include "tests/support/TestEnvironment.h"

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int countPages(const std::string& pdf) {
    // The character after "Page" must not be an "s", so the page tree node "/Type /Pages" is not
    // counted as a page.
    std::regex page("/Type\\s*/Page[^s]");
    return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

}  // namespace

using PDFDocumentTest = DrivloTest;

TEST_F(PDFDocumentTest, WritesEveryPageDrawn) {
    auto path = home() / "Report.pdf";
    std::string error;
    auto doc = PDFDocument::create(path.string(), {750, 1060.735887096774}, error);
    ASSERT_NE(doc, nullptr) << error;
    TextStyle style;
    style.font = UIFont::fontWithName("Verdana-Bold", 16);
    for (int page = 0; page < 2; ++page) {
        // No call ends a page here: beginning the second one while the first is open must keep
        // both, as the page count below shows.
        CGContext& c = doc->beginPage();
        c.drawTextInRect("Mileage and Expense Log", CGRectMake(260, 20, 230, 40), style);
        c.setStrokeColor(UIColor::colorWithRed(0.2, 0.2, 0.2, 0.3));
        c.strokeLine({0, 60}, {750, 60});
    }
    EXPECT_TRUE(doc->hasOpenPage());
    EXPECT_EQ(doc->close(), std::nullopt);
    EXPECT_EQ(doc->pageCount(), 2);
    std::string pdf = readFile(path);
    // This stops the test on a missing or empty file before its first bytes are compared.
    ASSERT_GT(pdf.size(), 4u);
    EXPECT_EQ(pdf.substr(0, 4), "%PDF");
    EXPECT_EQ(countPages(pdf), 2);
    // Only the start of the height is matched, so the number of decimals the file keeps does not
    // matter.
    EXPECT_TRUE(std::regex_search(pdf, std::regex("/MediaBox \\[ 0 0 750 1060\\.7")));
}

TEST_F(PDFDocumentTest, ADocumentLeftOpenIsFinishedWhenDestroyed) {
    auto path = home() / "Unclosed.pdf";
    std::string error;
    {
        // The document lives only in this block, so its destructor has run before the file is
        // read.
        auto doc = PDFDocument::create(path.string(), {612, 792}, error);
        ASSERT_NE(doc, nullptr) << error;
        doc->beginPage().fillRect(CGRectMake(10, 10, 50, 50));
    }
    std::string pdf = readFile(path);
    EXPECT_EQ(pdf.substr(0, 4), "%PDF");
    EXPECT_EQ(countPages(pdf), 1);
}

TEST_F(PDFDocumentTest, UnwritablePathOrSizeGivesAnError) {
    std::string error;
    auto path = home() / "missing-folder" / "Report.pdf";
    EXPECT_EQ(PDFDocument::create(path.string(), {750, 1000}, error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(path));

    // The old message is cleared, or the check below could pass on what the first failure left.
    error.clear();
    // A width of zero is refused before a file appears at the path.
    EXPECT_EQ(PDFDocument::create((home() / "a.pdf").string(), {0, 1000}, error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(home() / "a.pdf"));
}

// The document reaches the disk in one step, so a write that fails leaves
// whatever was at the path untouched and is reported.
TEST_F(PDFDocumentTest, AFailedWriteIsReportedAndLeavesThePathAsItWas) {
    auto path = home() / "Taken.pdf";
    std::filesystem::create_directory(path);
    // The entry inside keeps the directory from being replaced or removed as an empty one could
    // be.
    std::filesystem::create_directory(path / "inside");
    std::string error;
    // Creation succeeds although the path is taken; the trouble shows only when the document is
    // closed.
    auto doc = PDFDocument::create(path.string(), {612, 792}, error);
    ASSERT_NE(doc, nullptr) << error;
    doc->beginPage().fillRect(CGRectMake(10, 10, 50, 50));
    EXPECT_NE(doc->close(), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_directory(path / "inside"));
}
