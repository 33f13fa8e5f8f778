/*
 * Checks which rows a UITableView asks its data source for, how it reuses cells, and what it tells
 * its delegate during taps, swipes and updates. One object serves as both data source and
 * delegate; tests change its public fields to shape the table, then read its logs of requested
 * rows and received calls. The table works from counts and heights it has already taken in, so a
 * test that changes them calls reloadData or an update method afterwards. Queries such as
 * visibleCells or indexPathsForVisibleRows bring the layout up to date, which is when cells are
 * requested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/foundation/SystemLog.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewHeaderFooterView.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Counts how often a cell is handed out again. The base method is called first, so the normal
// reset still takes place.
class CountingCell : public UITableViewCell {
public:
    using UITableViewCell::UITableViewCell;
    void prepareForReuse() override {
        UITableViewCell::prepareForReuse();
        ++reuses;
    }
    int reuses = 0;
};

// One table's data source and delegate: `rows` rows per section, a log of the
// cells asked for and of the delegate's calls.
struct Rows : UITableViewDataSource, UITableViewDelegate {
    // The same row count is reported for each section, so two sections with rows = 3 make six
    // rows.
    long sections = 1;
    long rows = 100;
    // Kept in the order of the requests and including repeats, so a row loaded twice would show up
    // in a comparison.
    std::vector<NSIndexPath> asked;
    std::vector<std::string> calls;
    // Keyed by row number alone: a height set here would apply to that row in each section.
    std::map<long, CGFloat> heights;
    std::vector<NSIndexPath> committed;

    long numberOfSectionsInTableView(const std::shared_ptr<UITableView>&) override { return sections; }
    long numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) override { return rows; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                           const NSIndexPath& indexPath) override {
        asked.push_back(indexPath);
        // The form that takes an index path is used because it throws for an unregistered
        // identifier, so the next line can use the cell without a null check.
        auto cell = table->dequeueReusableCellWithIdentifier("Row", indexPath);
        // The text is set on each request, since a reused cell still belongs to the row it showed
        // before.
        cell->textLabel()->setText("Row " + std::to_string(indexPath.row));
        return cell;
    }
    std::string titleForHeaderInSection(const std::shared_ptr<UITableView>&, long section) override {
        // Titles appear only with two or more sections, so in the single-section tests row 0
        // starts at y = 0.
        return sections > 1 ? "Section " + std::to_string(section) : "";
    }
    bool canEditRowAtIndexPath(const std::shared_ptr<UITableView>&, const NSIndexPath& indexPath) override {
        // Row 0 is the one row that refuses editing, which gives the swipe test a refusal to
        // check.
        return indexPath.row != 0;
    }
    bool respondsToCommitEditingStyle() const override { return true; }
    void commitEditingStyle(const std::shared_ptr<UITableView>&, UITableViewCellEditingStyle style,
                            const NSIndexPath& indexPath) override {
        // Only the log changes here; the row count stays as it is, so a committed delete does not
        // shrink the table.
        if (style == UITableViewCellEditingStyleDelete) committed.push_back(indexPath);
    }

    CGFloat heightForRowAtIndexPath(const std::shared_ptr<UITableView>& table, const NSIndexPath& indexPath) override {
        auto it = heights.find(indexPath.row);
        // Rows without an entry get the base delegate's answer, which leaves the table's own row
        // height in force.
        return it != heights.end() ? it->second : UITableViewDelegate::heightForRowAtIndexPath(table, indexPath);
    }
    void didHighlightRowAtIndexPath(const std::shared_ptr<UITableView>&, const NSIndexPath& ip) override {
        calls.push_back("highlight " + std::to_string(ip.row));
    }
    void didUnhighlightRowAtIndexPath(const std::shared_ptr<UITableView>&, const NSIndexPath& ip) override {
        calls.push_back("unhighlight " + std::to_string(ip.row));
    }
    std::optional<NSIndexPath> willSelectRowAtIndexPath(const std::shared_ptr<UITableView>&,
                                                        const NSIndexPath& ip) override {
        calls.push_back("willSelect " + std::to_string(ip.row));
        // Handing back the same path lets the selection go ahead on the tapped row.
        return ip;
    }
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>&, const NSIndexPath& ip) override {
        calls.push_back("select " + std::to_string(ip.row));
    }
    void didDeselectRowAtIndexPath(const std::shared_ptr<UITableView>&, const NSIndexPath& ip) override {
        calls.push_back("deselect " + std::to_string(ip.row));
    }
};

// Builds the paths of section 0 from `first` to `last`, both included: rowsFrom(0, 9) holds ten.
std::vector<NSIndexPath> rowsFrom(long first, long last) {
    std::vector<NSIndexPath> rows;
    for (long r = first; r <= last; ++r) rows.push_back(NSIndexPath{0, r});
    return rows;
}

// A 320 x 440 table: ten rows of 44 points show at a time.
class TableViewTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        window = UIWindow::create(CGRectMake(0, 0, 320, 480));
        window->makeKeyAndVisible();
        table = std::make_shared<UITableView>(CGRectMake(0, 0, 320, 440));
        // The table sits at the window's origin, so a point in the window is also a point in the
        // table while the offset is 0.
        window->addSubview(table);
        table->registerClass(
            [this](const std::string& id) {
                auto cell = std::make_shared<CountingCell>(UITableViewCellStyleDefault, id);
                // Holding each new cell here keeps it alive, so the count and the later pointer
                // comparisons cover every cell the factory made.
                made.push_back(cell);
                return cell;
            },
            "Row");
        rows = std::make_shared<Rows>();
        table->setDataSource(rows);
        table->setDelegate(rows);
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UITableView> table;
    std::shared_ptr<Rows> rows;
    std::vector<std::shared_ptr<CountingCell>> made;
};

}  // namespace

TEST_F(TableViewTest, AsksOnlyForTheRowsItShows) {
    EXPECT_TRUE(rows->asked.empty());  // nothing before it lays out
    // The row count is answered without loading a cell, as the unchanged log on the next line
    // confirms.
    EXPECT_EQ(table->numberOfRowsInSection(0), 100);
    EXPECT_TRUE(rows->asked.empty());

    EXPECT_EQ(table->visibleCells().size(), 10u);
    EXPECT_EQ(rows->asked, rowsFrom(0, 9));
    EXPECT_EQ(table->contentSize().height, 100 * 44);

    // A scroll asks for the rows that come into view, and only those.
    table->setContentOffset(CGPointMake(0, 440));
    table->layoutIfNeeded();
    EXPECT_EQ(rows->asked.size(), 20u);
    EXPECT_EQ(std::vector<NSIndexPath>(rows->asked.begin() + 10, rows->asked.end()), rowsFrom(10, 19));
    EXPECT_EQ(table->indexPathsForVisibleRows(), rowsFrom(10, 19));

    // Half a row further: row 20 peeks in at the bottom.
    table->setContentOffset(CGPointMake(0, 462));
    EXPECT_EQ(table->indexPathsForVisibleRows(), rowsFrom(10, 20));
    EXPECT_EQ(rows->asked.back(), (NSIndexPath{0, 20}));
    EXPECT_EQ(rows->asked.size(), 21u);
    // Row 0 has scrolled away, so there is no cell to return for it, although the row still
    // exists.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);
}

TEST_F(TableViewTest, CellsLeavingTheViewAreReused) {
    auto first = table->visibleCells();
    ASSERT_EQ(made.size(), 10u);

    // One full view height further, so none of the first ten rows remains and their ten cells are
    // free for rows 10 to 19.
    table->setContentOffset(CGPointMake(0, 440));
    auto second = table->visibleCells();
    EXPECT_EQ(made.size(), 10u);  // no new cell: the ten that left came back
    for (const auto& cell : second) EXPECT_NE(std::find(first.begin(), first.end(), cell), first.end());
    int reuses = 0;
    for (const auto& cell : made) reuses += cell->reuses;
    EXPECT_EQ(reuses, 10);
    // A reused cell must carry the text of its new row, not the one from its first use.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 15})->textLabel()->text(), "Row 15");

    // Without a registration nothing is made; with an index path that is a fault.
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("Unknown"), nullptr);
    EXPECT_THROW(table->dequeueReusableCellWithIdentifier("Unknown", NSIndexPath{0, 0}), std::invalid_argument);
}

TEST_F(TableViewTest, RowHeightsDecideWhatShows) {
    rows->heights[0] = 400;
    table->reloadData();
    // Row 1 covers 400 to 444 and the view ends at 440, so it still counts as visible while row 2,
    // starting at 444, does not.
    EXPECT_EQ(table->indexPathsForVisibleRows(), rowsFrom(0, 1));
    EXPECT_EQ(rows->asked, rowsFrom(0, 1));
    EXPECT_EQ(table->contentSize().height, 400 + 99 * 44);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}), CGRectMake(0, 444, 320, 44));
    EXPECT_EQ(table->indexPathForRowAtPoint(CGPointMake(10, 420)), (NSIndexPath{0, 1}));
}

TEST_F(TableViewTest, AutomaticRowsTakeTheHeightOfTheirCells) {
    // Registering "Row" again takes the place of the fixture's factory, so these cells come with a
    // height of 100.
    table->registerClass(
        [](const std::string& id) {
            auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, id);
            cell->setFrame(CGRectMake(0, 0, 320, 100));
            return cell;
        },
        "Row");
    table->setRowHeight(UITableViewAutomaticDimension);
    table->setEstimatedRowHeight(250);
    table->reloadData();
    // Estimates show two rows; their cells are 100 high, so five fit.
    EXPECT_EQ(table->indexPathsForVisibleRows(), rowsFrom(0, 4));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 4}), CGRectMake(0, 400, 320, 100));
    // Only the five loaded rows have a measured height; the other 95 still count with the estimate
    // of 250.
    EXPECT_EQ(table->contentSize().height, 5 * 100 + 95 * 250);
}

TEST_F(TableViewTest, TheTouchDriverSelectsRowsThroughTheDelegate) {
    EXPECT_TRUE(UITouchDriver::tapRow(table, {0, 3}));
    // The highlight comes and goes before the selection is asked about and made.
    EXPECT_EQ(rows->calls, (std::vector<std::string>{"highlight 3", "unhighlight 3", "willSelect 3", "select 3"}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 3})->isSelected());

    rows->calls.clear();
    EXPECT_TRUE(UITouchDriver::tapRow(table, {0, 5}));
    // The old row is deselected only after the delegate has agreed to the new one, and before the
    // new one is reported.
    EXPECT_EQ(rows->calls,
              (std::vector<std::string>{"highlight 5", "unhighlight 5", "willSelect 5", "deselect 3", "select 5"}));
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 3})->isSelected());
    EXPECT_EQ(table->indexPathForSelectedRow(), (NSIndexPath{0, 5}));

    // A row off screen is scrolled to first, as a finger would.
    EXPECT_TRUE(UITouchDriver::tapRow(table, {0, 60}));
    EXPECT_NE(table->cellForRowAtIndexPath({0, 60}), nullptr);
    EXPECT_GT(table->contentOffset().y, 0);
    // Rows run from 0 to 99, so 100 is one past the end and the driver reports failure.
    EXPECT_FALSE(UITouchDriver::tapRow(table, {0, 100}));

    table->setAllowsSelection(false);
    rows->calls.clear();
    // With selection off not even the highlight is reported, so the log stays empty.
    EXPECT_FALSE(UITouchDriver::tapRow(table, {0, 61}));
    EXPECT_TRUE(rows->calls.empty());
}

TEST_F(TableViewTest, ATapOnACellSelectsItsRowUnlessAControlTakesIt) {
    auto cell = table->cellForRowAtIndexPath({0, 2});
    auto button = std::make_shared<UIButton>(CGRectMake(250, 5, 60, 34));
    int pressed = 0;
    button->addTarget(UIControlEventTouchUpInside, [&](const auto&) { ++pressed; });
    cell->contentView()->addSubview(button);

    // Row 2 starts at y = 88. The point lies 20 below that, inside the button's 5 to 39, and x =
    // 280 is inside its 250 to 310.
    UITouchDriver::tap(window, CGPointMake(280, 2 * 44 + 20));
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(rows->calls.empty());

    UITouchDriver::tap(window, CGPointMake(100, 2 * 44 + 20));
    EXPECT_EQ(rows->calls.back(), "select 2");
}

TEST_F(TableViewTest, UpdatesKeepShownCellsAndRejectInconsistentCounts) {
    auto before = table->visibleCells();
    auto fifth = table->cellForRowAtIndexPath({0, 5});
    rows->asked.clear();

    // The data source must already hold the new count when the table is told of the deletion,
    // because the two are compared: 100 - 1 = 99.
    rows->rows = 99;
    table->deleteRowsAtIndexPaths({{0, 2}}, UITableViewRowAnimationAutomatic);
    // The former row 5 moves up to 4 and keeps its cell object, so the shown cells are shifted and
    // not loaded again.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 4}), fifth);
    EXPECT_EQ(rows->asked, (std::vector<NSIndexPath>{{0, 9}}));  // only the row that came into view
    EXPECT_EQ(table->numberOfRowsInSection(0), 99);

    // An insertion the data source does not reflect: logged, and the table reloads.
    SystemLog::startCapture();
    rows->asked.clear();
    table->beginUpdates();
    // The count is left at 99 although one insertion calls for 100, so the update cannot be
    // applied as announced.
    table->insertRowsAtIndexPaths({{0, 0}}, UITableViewRowAnimationTop);
    table->endUpdates();
    // Loads the cells after the reload, so that the log of requested rows is filled before it is
    // compared.
    table->layoutIfNeeded();
    SystemLog::stopCapture();
    auto lines = SystemLog::captured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("invalid update: the number of rows in section 0 after the update (99)"),
              std::string::npos);
    EXPECT_EQ(rows->asked, rowsFrom(0, 9));
}

TEST_F(TableViewTest, SwipeToDeleteCommitsThroughTheDataSource) {
    EXPECT_TRUE(UITouchDriver::swipeToDeleteRow(table, {0, 4}));
    EXPECT_FALSE(UITouchDriver::swipeToDeleteRow(table, {0, 0}));  // not editable
    EXPECT_FALSE(UITouchDriver::swipeToDeleteRow(table, {0, 500}));
    EXPECT_EQ(rows->committed, (std::vector<NSIndexPath>{{0, 4}}));
}

TEST_F(TableViewTest, SectionTitlesBecomeHeaders) {
    rows->sections = 2;
    rows->rows = 3;
    table->reloadData();
    auto header = std::dynamic_pointer_cast<UITableViewHeaderFooterView>(table->headerViewForSection(1));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->textLabel()->text(), "Section 1");
    // Section 0 takes one header of 28 and three rows of 44, so the second header starts at 160
    // and the row below it at 188.
    EXPECT_EQ(header->frame(), CGRectMake(0, 28 + 3 * 44, 320, 28));
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}).origin.y, 2 * 28 + 3 * 44);
}
