/*
 * Drives a collection view through layout, scrolling, reloading and taps, and checks where its
 * cells land and what it asks of its data source and delegate. Each test calls build() with the
 * flow layout it wants, which puts a 320 by 260 view in a window with one Items object in both
 * roles. The places expected follow from the sizes set there. Items logs the calls it gets, and
 * the logs grow through a test, so counts are running totals. After the item count changes,
 * reloadData() comes before the next question about places.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/UICollectionView.h"
#include "platform/ui/UICollectionViewFlowLayout.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Both roles in one object, so a test can hold what the view asked for against what it reported.
struct Items : UICollectionViewDataSource, UICollectionViewDelegate {
    long items = 30;
    // One entry for each cell request, in order: the size counts requests, not distinct items.
    std::vector<NSIndexPath> asked;
    std::vector<std::string> calls;

    long numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, long) override { return items; }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& view,
                                                                 const NSIndexPath& indexPath) override {
        asked.push_back(indexPath);
        // The name must match the one build() registers, since dequeuing an unregistered name
        // throws.
        return view->dequeueReusableCellWithReuseIdentifier("Cell", indexPath);
    }
    void didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>&, const NSIndexPath& ip) override {
        calls.push_back("select " + std::to_string(ip.item()));
    }
    void didDeselectItemAtIndexPath(const std::shared_ptr<UICollectionView>&, const NSIndexPath& ip) override {
        calls.push_back("deselect " + std::to_string(ip.item()));
    }
};

// Moves every item of a line to the left, 10 points apart, as a left-aligned
// layout does over the flow layout's places.
class LeftAlignedLayout : public UICollectionViewFlowLayout {
public:
    std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>> layoutAttributesForElementsInRect(
        CGRect rect) override {
        // The vector holds shared pointers, so writing to a->frame below changes the attributes
        // objects that are returned.
        auto all = UICollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
        CGFloat x = sectionInset().left;
        CGFloat maxY = -1;
        for (const auto& a : all) {
            // An item whose top is at or below the lowest edge so far starts a new line. With tops
            // 5, 5, 5, 125 and items 100 high, maxY is 105 after the first, so the next two go to
            // x 110 and 210 and the fourth returns to 10. This needs the items to come line by
            // line, left to right. The starting -1 makes the first item count as a new line.
            if (a->frame.origin.y >= maxY) x = sectionInset().left;
            a->frame.origin.x = x;
            x += a->frame.size.width + 10;
            maxY = std::max(maxY, CGRectGetMaxY(a->frame));
        }
        return all;
    }
};

class CollectionViewTest : public DrivloTest {
protected:
    // Called by each test instead of SetUp, because the layout's class differs between tests. The
    // argument is moved from, so the rest goes through the member.
    void build(std::shared_ptr<UICollectionViewFlowLayout> flow) {
        layout = std::move(flow);
        layout->setItemSize(CGSizeMake(90, 100));
        layout->setMinimumInteritemSpacing(10);
        layout->setMinimumLineSpacing(20);
        layout->setSectionInset(UIEdgeInsetsMake(5, 10, 5, 10));
        window = UIWindow::create(CGRectMake(0, 0, 320, 480));
        window->makeKeyAndVisible();
        view = std::make_shared<UICollectionView>(CGRectMake(0, 0, 320, 260), layout);
        window->addSubview(view);
        view->registerClass<UICollectionViewCell>("Cell");
        items = std::make_shared<Items>();
        view->setDataSource(items);
        view->setDelegate(items);
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UICollectionViewFlowLayout> layout;
    std::shared_ptr<UICollectionView> view;
    std::shared_ptr<Items> items;
};

}  // namespace

// 300 points of room hold three items of 90 with 10 between: the extra 10 is
// spread between them; lines are 100 high and 20 apart.
TEST_F(CollectionViewTest, FlowLayoutFillsLinesWithinTheInsets) {
    build(std::make_shared<UICollectionViewFlowLayout>());
    // Asked before any layout pass, so places don't depend on cells existing. A fourth item would
    // need 390 of the 300 points. Three leave 30 points for two gaps, 15 each, hence x 10, 115 and
    // 220.
    EXPECT_EQ(view->layoutAttributesForItemAtIndexPath({0, 0})->frame, CGRectMake(10, 5, 90, 100));
    EXPECT_EQ(view->layoutAttributesForItemAtIndexPath({0, 1})->frame, CGRectMake(115, 5, 90, 100));
    EXPECT_EQ(view->layoutAttributesForItemAtIndexPath({0, 2})->frame, CGRectMake(220, 5, 90, 100));
    EXPECT_EQ(view->layoutAttributesForItemAtIndexPath({0, 3})->frame, CGRectMake(10, 125, 90, 100));
    view->layoutIfNeeded();
    EXPECT_EQ(view->contentSize(), CGSizeMake(320, 5 + 10 * 100 + 9 * 20 + 5));

    // A line of one item is centred.
    items->items = 4;
    view->reloadData();
    EXPECT_EQ(view->layoutAttributesForItemAtIndexPath({0, 3})->frame, CGRectMake(115, 125, 90, 100));
    // With four items, index 4 is one past the end and gives null, not an exception.
    EXPECT_EQ(view->layoutAttributesForItemAtIndexPath({0, 4}), nullptr);
}

TEST_F(CollectionViewTest, AsksOnlyForTheItemsItShowsAndSelectsThroughTheDelegate) {
    build(std::make_shared<UICollectionViewFlowLayout>());
    EXPECT_TRUE(items->asked.empty());
    // Two lines (to y 225) and the top 15 points of the third show.
    EXPECT_EQ(view->visibleCells().size(), 9u);
    EXPECT_EQ(items->asked.size(), 9u);
    EXPECT_EQ(items->asked.back(), (NSIndexPath{0, 8}));

    // The view now shows y 250 to 510. The third line (245 to 345) is still partly in, and the
    // fifth starts at 485, so items 6 to 14 show. Items 6 to 8 keep their cells and are not asked
    // for again.
    view->setContentOffset(CGPointMake(0, 250));
    view->layoutIfNeeded();
    std::vector<NSIndexPath> shown = view->indexPathsForVisibleItems();
    EXPECT_EQ(shown.front(), (NSIndexPath{0, 6}));
    EXPECT_EQ(shown.back(), (NSIndexPath{0, 14}));
    EXPECT_EQ(items->asked.size(), 9u + 6u);  // lines 4 and 5 are new

    EXPECT_TRUE(UITouchDriver::tapItem(view, {0, 7}));
    EXPECT_TRUE(UITouchDriver::tapItem(view, {0, 8}));
    // One item is selected at a time, and the old one is reported as dropped before the new one is
    // reported as picked.
    EXPECT_EQ(items->calls, (std::vector<std::string>{"select 7", "deselect 7", "select 8"}));
    EXPECT_TRUE(view->cellForItemAtIndexPath({0, 8})->isSelected());
    // A tap on the cell's place selects it too.
    CGRect frame = view->layoutAttributesForItemAtIndexPath({0, 10})->frame;
    // The frame is in content coordinates: item 10 has its middle at (160, 415), and taking off
    // the scroll offset gives (160, 165) in the window. That works because the view sits at the
    // window's origin.
    UITouchDriver::tap(window, CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame) - 250));
    EXPECT_EQ(items->calls.back(), "select 10");

    EXPECT_THROW(view->dequeueReusableCellWithReuseIdentifier("Other", {0, 0}), std::invalid_argument);
}

TEST_F(CollectionViewTest, ASubclassMayMoveTheAttributesItIsGiven) {
    build(std::make_shared<LeftAlignedLayout>());
    items->items = 4;
    view->reloadData();
    view->layoutIfNeeded();
    // The plain flow layout would put both of these items at x 115, so 110 and 10 show that the
    // override's places reach the cells.
    EXPECT_EQ(view->cellForItemAtIndexPath({0, 1})->frame(), CGRectMake(110, 5, 90, 100));
    EXPECT_EQ(view->cellForItemAtIndexPath({0, 3})->frame(), CGRectMake(10, 125, 90, 100));
}
