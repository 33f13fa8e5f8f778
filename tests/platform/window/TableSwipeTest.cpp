/*
 * Drives a five-row table through window mouse events and checks when a leftward drag uncovers a
 * row's Delete button, when the row falls back, and what a click then does. The fixture's show()
 * builds the table over a small data source that is also its delegate, and has to run first in a
 * test, since the other helpers read the table it makes. Those helpers turn a row index into a
 * screen point, the row's sideways shift or its visible button. Deleting goes from the button
 * through the table to the data source, which drops the name and tells the table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/TableRowSwipe.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITouchDriver.h"
#include "tests/platform/window/WindowEvents.h"
#include "tests/support/ScreenKit.h"

namespace {

// Five rows; deleting one takes it out. Only a list that commits deletes
// offers the swipe.
struct Fruit : UITableViewDataSource, UITableViewDelegate {
    explicit Fruit(bool deletes) : deletes(deletes) {}
    bool deletes;
    std::vector<std::string> names{"Apple", "Banana", "Cherry", "Damson", "Elder"};
    // Names in the order they were tapped; it stays empty when a click merely closes an open row.
    std::vector<std::string> selected;

    long numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) override {
        return static_cast<long>(names.size());
    }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>&,
                                                           const NSIndexPath& indexPath) override {
        auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, "Row");
        cell->textLabel()->setText(names.at(indexPath.row));
        return cell;
    }
    bool respondsToCommitEditingStyle() const override { return deletes; }
    void commitEditingStyle(const std::shared_ptr<UITableView>& table, UITableViewCellEditingStyle,
                            const NSIndexPath& indexPath) override {
        // The name goes first, so numberOfRowsInSection already gives the smaller count when the
        // table is told of the deletion.
        names.erase(names.begin() + indexPath.row);
        table->deleteRowsAtIndexPaths({indexPath}, UITableViewRowAnimationAutomatic);
    }
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>&, const NSIndexPath& indexPath) override {
        selected.push_back(names.at(indexPath.row));
    }
};

class TableSwipeTest : public ScreenWindowTest {
protected:
    void show(bool deletes) {
        fruit_ = std::make_shared<Fruit>(deletes);
        // Clear of the navigation bar.
        table_ = std::make_shared<UITableView>(CGRectMake(0, 150, top()->view()->bounds().size.width, 400));
        // Five rows of 50 take 250 of the table's 400 points, so every row is in view without
        // scrolling.
        table_->setRowHeight(50);
        table_->setDataSource(fruit_);
        table_->setDelegate(fruit_);
        top()->view()->addSubview(table_);
        screen::settle();
    }
    std::shared_ptr<UITableViewCell> row(long index) { return table_->cellForRowAtIndexPath({0, index}); }
    // Only the height comes from the row; `x` is used as a screen coordinate as it stands.
    CGPoint inRow(long index, CGFloat x) {
        const CGRect frame = onScreen(row(index));
        return CGPointMake(x, CGRectGetMidY(frame));
    }
    // Negative when the row's content has moved left, 0 when it is closed.
    CGFloat moved(long index) { return row(index)->contentView()->transform().tx; }
    // The Delete button when it lies in the row, shown.
    std::shared_ptr<UIButton> deleteIn(long index) {
        // A button that is hidden or has no width counts as absent, so nullptr means no Delete is
        // showing, not that the row holds none.
        auto found = screen::find<UIButton>(row(index), [](const UIButton& b) {
            return b.titleForState(UIControlStateNormal) == "Delete" && !b.isHidden() && b.frame().size.width > 0;
        });
        return found;
    }

    std::shared_ptr<Fruit> fruit_;
    std::shared_ptr<UITableView> table_;
};

TEST_F(TableSwipeTest, ALeftwardDragFastSlowOrHeldOpensTheRowOnDelete) {
    show(true);
    enum class Pace { Fast, Slow, Held };
    for (Pace pace : {Pace::Fast, Pace::Slow, Pace::Held}) {
        SCOPED_TRACE(static_cast<int>(pace));
        const CGPoint from = inRow(1, 300);
        const CGPoint to = inRow(1, 140);
        button(SDL_MOUSEBUTTONDOWN, from);
        if (pace == Pace::Slow) {
            // Eight steps of 20 go from 300 to 140, where `to` lies, so the release adds no
            // further movement.
            for (int step = 1; step <= 8; ++step) {
                motion(CGPointMake(from.x - 20 * step, from.y));
                handle();
                EXPECT_EQ(moved(1), -20 * step) << "the row follows the pointer";
            }
        } else {
            motion(to);
            // Fast skips this handle(), so its press, move and release are followed by a single
            // handle() after the release.
            if (pace == Pace::Held) {
                handle();
                EXPECT_EQ(moved(1), -160) << "held, the row stays where the pointer is";
            }
        }
        button(SDL_MOUSEBUTTONUP, to);
        handle();
        auto shown = deleteIn(1);
        ASSERT_NE(shown, nullptr);
        const CGFloat width = shown->frame().size.width;
        EXPECT_GE(width, TableRowSwipe::kMinimumButtonWidth);
        EXPECT_EQ(moved(1), -width) << "let go, the row rests on its Delete button";
        // The button fills the row's height and ends at its right edge: 80 wide in a row of 320,
        // it would start at 240.
        EXPECT_EQ(onScreen(shown), CGRectMake(onScreen(row(1)).size.width - width, onScreen(row(1)).origin.y, width,
                                              onScreen(row(1)).size.height));
        if (pace == Pace::Fast) screen::render("open");
        // A click on the row closes it and selects nothing.
        click(row(1));
        EXPECT_EQ(moved(1), 0);
        EXPECT_EQ(deleteIn(1), nullptr);
        EXPECT_TRUE(fruit_->selected.empty());
    }

    drag(inRow(1, 300), inRow(1, 140));
    click(deleteIn(1));
    EXPECT_EQ(fruit_->names, (std::vector<std::string>{"Apple", "Cherry", "Damson", "Elder"}));
    EXPECT_EQ(table_->numberOfRowsInSection(0), 4);
    // The rows below have moved up an index, and none may keep the deleted row's shift.
    for (long index = 0; index < 4; ++index) EXPECT_EQ(moved(index), 0);
}

TEST_F(TableSwipeTest, ADragShortOfHalfTheButtonOrToTheRightLeavesTheRowInPlace) {
    show(true);
    // Half the narrowest button is 37 points.
    drag(inRow(2, 300), inRow(2, 270));
    // A pull of 30 points is under the 37 needed, so the row goes back.
    EXPECT_EQ(moved(2), 0);
    EXPECT_EQ(deleteIn(2), nullptr);
    drag(inRow(2, 100), inRow(2, 260));
    EXPECT_EQ(moved(2), 0);

    // An open row dragged back to the right closes; another row's swipe closes the first.
    drag(inRow(2, 300), inRow(2, 100));
    // Without an open row here, the check for 0 after the drag back would pass without proving
    // anything.
    ASSERT_NE(deleteIn(2), nullptr);
    drag(inRow(2, 100), inRow(2, 300));
    EXPECT_EQ(moved(2), 0);
    drag(inRow(2, 300), inRow(2, 100));
    drag(inRow(3, 300), inRow(3, 100));
    EXPECT_EQ(moved(2), 0);
    ASSERT_NE(deleteIn(3), nullptr);
    EXPECT_EQ(moved(3), -deleteIn(3)->frame().size.width);
    // Even the 200-point swipes only open a row; no name goes without a click on Delete.
    EXPECT_EQ(fruit_->names.size(), 5u);
}

TEST_F(TableSwipeTest, AListThatDoesNotDeleteNeitherMovesItsRowsNorOffersDelete) {
    show(false);
    drag(inRow(1, 300), inRow(1, 100));
    EXPECT_EQ(moved(1), 0);
    EXPECT_EQ(deleteIn(1), nullptr);
    // Asking the driver directly is turned down too, so the refusal doesn't depend on the mouse
    // path.
    EXPECT_FALSE(UITouchDriver::swipeToDeleteRow(table_, {0, 1}));
    EXPECT_EQ(fruit_->names.size(), 5u);
}

}  // namespace
