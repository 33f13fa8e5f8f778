#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/foundation/StringFormat.h"
#include "reports/ExportReportGenerator.h"
#include "reports/PDFCellDrawing.h"
#include "store/AppConstants.h"
#include "tests/reports/PdfReader.h"
#include "tests/reports/ReportFixture.h"
#include "tests/support/ScreenKit.h"

namespace {

std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Bounds of where a text's words lie on a page.
struct Span {
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
};

class PdfLongTextTest : public ReportTest {
protected:
    // Writes the PDF, reads it back and keeps each page's picture, also in the
    // tests' picture folder for a person to look at.
    void generate(const std::shared_ptr<ReportQuery>& q) {
        ExportReportGenerator generator;
        ASSERT_EQ(generator.generateReport(q), std::nullopt);
        pages_ = readPdf(AppConstants::getPDFFileName());
        pictures_.clear();
        for (std::size_t i = 0; i < pages_.size(); ++i) {
            pictures_.push_back(PdfPicture::of(AppConstants::getPDFFileName(), static_cast<int>(i)));
            PdfPicture::of(AppConstants::getPDFFileName(), static_cast<int>(i), 144)
                .image.save(screen::picturePath("page" + std::to_string(i + 1)).string(), "png");
        }
    }

    // Every word of `text` is on page `p`, drawn where a reader sees all of it;
    // where its words lie.
    Span expectShownWhole(std::size_t p, const std::string& text) {
        Span span;
        const PdfPage& page = pages_.at(p);
        for (const auto& token : wordsOf(text)) {
            bool found = false;
            for (const auto& word : page.words) {
                if (word.text != token) continue;
                found = true;
                EXPECT_TRUE(pictures_.at(p).shows(word)) << "\"" << token << "\" of \"" << text << "\" is hidden or cut";
                span.left = std::min(span.left, word.x);
                span.top = std::min(span.top, word.y);
                span.right = std::max(span.right, word.x + word.width);
                span.bottom = std::max(span.bottom, word.y + word.height);
            }
            EXPECT_TRUE(found) << "\"" << token << "\" of \"" << text << "\" is not on page " << p + 1 << ":\n"
                               << page.text;
        }
        return span;
    }

    void expectNothingDrawnOverAnything() {
        for (std::size_t p = 0; p < pages_.size(); ++p) {
            for (const auto& [a, b] : overlappingWords(pages_[p]))
                ADD_FAILURE() << "page " << p + 1 << ": \"" << a.text << "\" at (" << a.x << ", " << a.y << ") and \""
                              << b.text << "\" at (" << b.x << ", " << b.y << ") overlap";
        }
    }

    std::vector<PdfPage> pages_;
    std::vector<PdfPicture> pictures_;
};

// Texts longer than their cells wrap, and their rows and header lines grow to
// show every line: nothing hides under the next row, runs into the next
// column or is drawn over a heading or a total.
TEST_F(PdfLongTextTest, LongTextsShowWholeInRowsAsHighAsTheyNeed) {
    const std::string address =
        "Unit 14B, Riverside Commercial Park, 2200 Old Mill Road, North Springfield Industrial Estate, Springfield, IL "
        "62704-1234";
    const std::string name = "Alexandra Konstantinopoulou Featherstonehaugh née Worthington";
    const std::string category = "Parking and tolls at the airport long-stay car park, terminal two";
    const std::vector<std::string> merchants = {"Acme Hardware", "Bolt Fasteners", "Corner Deli",
                                                "Delta Fuel",    "Eastside Tyres", "Foxtrot Parking"};
    auto first = addTrip(localTime(2024, 2, 5, 9), "Business", "16093.44", address, "Home");
    link(*first, *addVehicle("Civic"));
    std::string merchantText;
    for (const auto& merchant : merchants) {
        link(*first, *addMerchant(merchant));
        merchantText += (merchantText.empty() ? "" : ", ") + merchant;
    }
    addExpense(*first, localTime(2024, 2, 5, 10), category, "12.5");
    addExpense(*first, localTime(2024, 2, 5, 12), "Fuel", "40");
    addTrip(localTime(2024, 2, 6, 9), "Business", "8046.72", "Home", "Harbor Depot");

    auto q = query(localTime(2024, 2, 1), localTime(2024, 2, 29), "Business", "PDF", true, true);
    q->emp_name_ = name;
    generate(q);
    ASSERT_EQ(pages_.size(), 2u);
    expectNothingDrawnOverAnything();

    // With both options the tables start at x 15: the name's value cell spans
    // 115 to the right column at 325; From 85 to 250; Merchants 485 to 555.
    const Span nameSpan = expectShownWhole(0, name);
    EXPECT_GE(nameSpan.left, 115);
    EXPECT_LE(nameSpan.right, 325);
    const PdfWord* logTitle = pages_[0].word("Log", 60);  // the table's title, below the page's
    ASSERT_TRUE(logTitle);
    EXPECT_GT(logTitle->y, nameSpan.bottom) << "the table starts below the header block";

    const Span from = expectShownWhole(0, address);
    EXPECT_GE(from.left, 85);
    EXPECT_LE(from.right, 250);
    const PdfWord* nextRow = pages_[0].word("06-Feb-2024");
    ASSERT_TRUE(nextRow);
    EXPECT_LT(from.bottom, nextRow->y) << "the postcode stays above the next row";

    const Span merchantSpan = expectShownWhole(0, merchantText);
    EXPECT_GE(merchantSpan.left, 485);
    EXPECT_LE(merchantSpan.right, 555);
    const PdfWord* heading = pages_[0].word("Merchants");
    ASSERT_TRUE(heading);
    EXPECT_LT(heading->y + heading->height, merchantSpan.top) << "the merchants stay below their heading";

    const Span categorySpan = expectShownWhole(1, category);
    EXPECT_GE(categorySpan.left, 235);
    EXPECT_LE(categorySpan.right, 355);
    const PdfWord* total = pages_[1].word("Total:");
    ASSERT_TRUE(total);
    EXPECT_GT(total->y, categorySpan.bottom) << "the category stays above the total row";
    EXPECT_TRUE(pages_[1].word("$", total->y));
    EXPECT_NE(pages_[1].text.find("52.50", pages_[1].text.find("Total:")), std::string::npos) << pages_[1].text;
}

// A long employee name wraps within its value cell, which ends where the
// right column begins, whatever the table's width: no word of it runs under
// "Date:" or "Duration:", and the header line grows to show every line.
TEST_F(PdfLongTextTest, ALongEmployeeNameWrapsBeforeTheRightColumn) {
    const std::string name = "Alexandra Konstantinopoulou Featherstonehaugh née Worthington, Regional Field Sales";
    addTrip(localTime(2024, 2, 5, 9), "Business", "16093.44", "Home", "Harbor Depot");
    struct Case {
        bool vehicle, merchants;
        double left;  // of the name's value cell: the table's left edge and the 100-point key
    };
    for (const Case& c : {Case{false, false, 185}, Case{true, false, 150}, Case{true, true, 115}}) {
        SCOPED_TRACE(c.left);
        auto q = query(localTime(2024, 2, 1), localTime(2024, 2, 29), "Business", "PDF", c.vehicle, c.merchants);
        q->emp_name_ = name;
        generate(q);
        ASSERT_EQ(pages_.size(), 2u);
        expectNothingDrawnOverAnything();
        const Span span = expectShownWhole(0, name);
        EXPECT_GE(span.left, c.left);
        EXPECT_LE(span.right, 325);
        const PdfWord* deductions = pages_[0].word("Deductions:");
        ASSERT_TRUE(deductions);
        EXPECT_GT(deductions->y, span.bottom) << "the next line starts below the name's last";
    }
}

// Rows several lines high fill a page sooner: the page closes where the next
// row and the page's total would no longer fit above the footer's place, and
// every page still ends with the total of its own rows.
TEST_F(PdfLongTextTest, TallRowsBreakThePageWhereTheyNoLongerFit) {
    const int trips = 30;
    for (int i = 0; i < trips; ++i)
        addTrip(localTime(2024, 1, 2 + i / 2, 8 + i % 2), "Business", "1609.344",
                "Unit " + std::to_string(i + 1) +
                    ", Riverside Commercial Park, 2200 Old Mill Road, North Springfield Industrial Estate, Springfield, "
                    "IL 62704",
                "Harbor Depot");
    generate(query(localTime(2023, 12, 31), localTime(2024, 3, 1), "Business", "PDF"));
    ASSERT_GE(pages_.size(), 3u);
    expectNothingDrawnOverAnything();

    const double rowsBottom = 1060.735887096774 - 120 - 10;
    int listed = 0;
    std::vector<std::size_t> perPage;
    for (std::size_t p = 0; p + 1 < pages_.size(); ++p) {
        const PdfPage& page = pages_[p];
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const std::size_t rows = page.count("-Jan-2024");
        perPage.push_back(rows);
        listed += static_cast<int>(rows);
        for (const auto& word : page.words) EXPECT_LE(word.y + word.height, rowsBottom) << word.text;
        // The page's own total closes it.
        const auto at = page.text.rfind(stringWithFormat("%0.1f mi", static_cast<double>(rows)));
        ASSERT_NE(at, std::string::npos) << page.text;
        EXPECT_LT(page.text.rfind("-Jan-2024"), at);
        EXPECT_NE(page.text.find(stringWithFormat("$ %0.2f", 0.56 * static_cast<double>(rows)), at), std::string::npos);
        for (const auto& word : page.words) {
            if (word.text == "62704") {
                EXPECT_TRUE(pictures_[p].shows(word)) << "at y " << word.y;
            }
        }
    }
    EXPECT_EQ(listed, trips);
    ASSERT_FALSE(perPage.empty());
    EXPECT_GT(perPage[0], 5u);
    EXPECT_LT(perPage[0], 23u) << "fewer rows than the 23 of one line each";
    // The first page holds as many rows as fit between the heading (y 180 to
    // 210) and a total row (30 high) above the footer's place.
    std::vector<double> postcodes;
    for (const auto& word : pages_[0].words)
        if (word.text == "62704") postcodes.push_back(word.y);
    ASSERT_GE(postcodes.size(), 2u);
    std::sort(postcodes.begin(), postcodes.end());
    const double rowHeight = postcodes[1] - postcodes[0];
    EXPECT_GT(rowHeight, 40) << "rows of several lines";
    EXPECT_EQ(perPage[0], static_cast<std::size_t>((930 - 210 - 30) / rowHeight));
}

// A row taller than a whole page (dozens of merchants in a narrow column)
// shows the lines that fit above the footer's place and goes on at the top of
// the next page, under the heading; the rows after it follow it there. The
// row's figures count once, on the page where it starts.
TEST_F(PdfLongTextTest, ARowTallerThanAPageGoesOnOnTheNextPage) {
    const int merchants = 60;
    auto busy = addTrip(localTime(2024, 2, 5, 9), "Business", "16093.44", "Home", "Mall");
    for (int i = 0; i < merchants; ++i) link(*busy, *addMerchant("Merchant number " + std::to_string(i + 1)));
    addTrip(localTime(2024, 2, 6, 9), "Business", "8046.72", "Home", "Harbor Depot");
    generate(query(localTime(2024, 2, 1), localTime(2024, 2, 29), "Business", "PDF", false, true));
    ASSERT_EQ(pages_.size(), 3u);
    expectNothingDrawnOverAnything();
    const double rowsBottom = 1060.735887096774 - 120 - 10;
    for (std::size_t p = 0; p < 2; ++p)
        for (const auto& word : pages_[p].words) EXPECT_LE(word.y + word.height, rowsBottom) << word.text;

    // Every merchant once, whole, in order down the two pages.
    double lastY = 0;
    std::size_t lastPage = 0;
    for (int i = 1; i <= merchants; ++i) {
        const std::string token = std::to_string(i) + (i < merchants ? "," : "");
        std::size_t seen = 0;
        for (std::size_t p = 0; p < 2; ++p) {
            for (const auto& word : pages_[p].words) {
                if (word.text != token) continue;
                ++seen;
                EXPECT_TRUE(pictures_[p].shows(word)) << token;
                EXPECT_TRUE(p > lastPage || word.y > lastY) << token << " follows the merchant before it";
                lastPage = p;
                lastY = word.y;
            }
        }
        EXPECT_EQ(seen, 1u) << "merchant " << i;
    }
    EXPECT_GT(pages_[0].count("Merchant"), 20u);
    EXPECT_GT(pages_[1].count("Merchant"), 20u);
    EXPECT_EQ(pages_[1].countWords("Deduction"), 1u) << "the heading starts the second page";

    // Each page's total covers the rows that start on it.
    EXPECT_EQ(pages_[0].count("05-Feb-2024"), 1u);
    EXPECT_EQ(pages_[0].count("10.0 mi"), 2u) << "the row and its page's total";
    EXPECT_EQ(pages_[1].count("05-Feb-2024"), 0u);
    EXPECT_EQ(pages_[1].count("06-Feb-2024"), 1u);
    EXPECT_EQ(pages_[1].count("5.0 mi"), 2u);
    EXPECT_EQ(pages_[1].count("10.0 mi"), 0u);
    const PdfWord* next = pages_[1].word("06-Feb-2024");
    ASSERT_TRUE(next);
    EXPECT_GT(next->y, lastY) << "the next trip follows the rest of the tall row";
}

// Words of the given letters, with spaces between, `bytes` long in all.
std::string wordsOfLength(std::size_t bytes, const std::string& word = "Konstantinopoulou") {
    std::string text;
    text.reserve(bytes);
    while (text.size() < bytes) text += (text.empty() ? "" : " ") + word;
    text.resize(bytes);
    return text;
}

// Texts far longer than any cell (a name of thousands of characters, an
// address or one word of a megabyte) are cut with a mark or go on over the
// next pages, always within their own cell: the header block keeps its six
// lines on the first page above the table, every trip has its row, the table
// starts on the first page, and no word is drawn below the rows' place or
// across into another column.
TEST_F(PdfLongTextTest, HugeTextsStayInsideTheirCellsAndEveryRowPrints) {
    struct Case {
        const char* what;
        std::string name;
        std::string from;
        std::string to;
    };
    const Case cases[] = {
        {"a name of 2,400 characters", wordsOfLength(2400), "Home", "Harbor Depot"},
        {"a name of 10,008 characters", wordsOfLength(10008), "Home", "Harbor Depot"},
        {"an address of a megabyte", "Pat Lee", wordsOfLength(1 << 20, "Riverside"), "Harbor Depot"},
        {"a word of a megabyte", "Pat Lee", "Home", std::string(1 << 20, 'w')},
    };
    const double pageHeight = 1060.735887096774;
    const double rowsBottom = pageHeight - 120 - 10;
    // No option: Date, From, To, Distance, Deduction from x 85.
    const std::vector<double> tableEdges = {85, 155, 320, 485, 575, 665};
    // The header block: the left column's key and value (up to the right
    // column at 325), the right column's key (65) and value (200).
    const std::vector<double> headerEdges = {85, 185, 325, 390, 590};
    auto insideOneColumn = [](const PdfWord& word, const std::vector<double>& edges) {
        for (std::size_t k = 0; k + 1 < edges.size(); ++k)
            if (word.x >= edges[k] - 1 && word.x + word.width <= edges[k + 1] + 1) return true;
        return false;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& trip : TripDataTable().getAll()) TripDataTable().remove(trip->t_id_);
        addTrip(localTime(2024, 2, 5, 9), "Business", "1609.344", c.from, c.to);
        addTrip(localTime(2024, 2, 6, 9), "Business", "1609.344", "Home", "Harbor Depot");
        addTrip(localTime(2024, 2, 7, 9), "Business", "1609.344", "Harbor Depot", "Home");
        auto q = query(localTime(2024, 2, 1), localTime(2024, 2, 29), "Business", "PDF");
        q->emp_name_ = c.name;
        generate(q);
        ASSERT_GE(pages_.size(), 2u);

        // The header block whole on the first page, above the table, which
        // starts there with its first row.
        const PdfPage& first = pages_[0];
        const PdfWord* title = first.word("Log", 60);
        ASSERT_TRUE(title) << first.text;
        for (const char* label : {"Employee", "Name:", "Deductions:", "Distance:", "Date:", "Duration:", "Purpose:"}) {
            const PdfWord* word = first.word(label, 60);
            ASSERT_TRUE(word) << label << " is missing from the first page";
            EXPECT_LT(word->y + word->height, title->y) << label << " stands above the table";
        }
        EXPECT_NE(first.text.find("$ 1.68"), std::string::npos) << "the header's total";
        EXPECT_EQ(first.count("05-Feb-2024"), 1u) << "the first row starts on the first page";
        if (c.name.size() > 1000) {
            EXPECT_NE(first.text.find("…"), std::string::npos) << "the cut name is marked";
        }

        // Every row once, each page's words within the page's room and
        // inside one column of the block or the table they belong to.
        std::size_t expensePage = pages_.size();
        for (std::size_t p = 0; p < pages_.size(); ++p) {
            const PdfWord* title = pages_[p].word("Expense", 61);  // "Expense Log", below the page's own title
            if (title && title->y < 120) expensePage = std::min(expensePage, p);
        }
        ASSERT_LT(expensePage, pages_.size());
        bool marked = false;
        for (const char* day : {"05-Feb-2024", "06-Feb-2024", "07-Feb-2024"}) {
            std::size_t seen = 0;
            for (std::size_t p = 0; p < expensePage; ++p) seen += pages_[p].count(day);
            EXPECT_EQ(seen, 1u) << day;
        }
        for (std::size_t p = 0; p < pages_.size(); ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            const PdfPage& page = pages_[p];
            marked = marked || page.text.find("…") != std::string::npos;
            const PdfWord* heading = page.word("Deduction", 60);
            for (const auto& word : page.words) {
                if (word.y >= pageHeight - 121) continue;  // the footer's labels
                EXPECT_LE(word.y + word.height, rowsBottom) << word.text.substr(0, 40);
                EXPECT_GE(word.x, 0) << word.text.substr(0, 40);
                EXPECT_LE(word.x + word.width, 750) << word.text.substr(0, 40);
                if (p == 0 && word.y > 60 && word.y + word.height <= title->y) {
                    EXPECT_TRUE(insideOneColumn(word, headerEdges))
                        << "\"" << word.text.substr(0, 40) << "\" at x " << word.x << " to " << word.x + word.width;
                }
                if (p < expensePage && heading && word.y >= heading->y - 1) {
                    EXPECT_TRUE(insideOneColumn(word, tableEdges))
                        << "\"" << word.text.substr(0, 40) << "\" at x " << word.x << " to " << word.x + word.width;
                }
            }
        }
        EXPECT_TRUE(marked) << "what is cut short is marked";
        expectNothingDrawnOverAnything();
    }
}

// The work a cell's text costs stops growing at what the cell shows: an
// address of a megabyte lays out no more text than one of 64 KiB, and neither
// more than a few times what a cell shows at most.
TEST_F(PdfLongTextTest, AHugeTextCostsNoMoreLayoutThanWhatItsCellShows) {
    std::vector<std::size_t> laidOut;
    for (std::size_t bytes : {std::size_t{64} << 10, std::size_t{1} << 20}) {
        SCOPED_TRACE(bytes);
        for (const auto& trip : TripDataTable().getAll()) TripDataTable().remove(trip->t_id_);
        addTrip(localTime(2024, 2, 5, 9), "Business", "1609.344", wordsOfLength(bytes, "Riverside"), "Harbor Depot");
        auto q = query(localTime(2024, 2, 1), localTime(2024, 2, 29), "Business", "PDF");
        q->emp_name_ = wordsOfLength(bytes);
        const std::size_t before = reportTextBytesLaidOut();
        ExportReportGenerator generator;
        ASSERT_EQ(generator.generateReport(q), std::nullopt);
        laidOut.push_back(reportTextBytesLaidOut() - before);
        EXPECT_LE(laidOut.back(), 16 * kReportCellMaxBytes);
    }
    EXPECT_EQ(laidOut[0], laidOut[1]);
}

}  // namespace
