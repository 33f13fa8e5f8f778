#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/graphics/UIImage.h"
#include "platform/graphics/ViewRenderer.h"
#include "platform/ui/CAGradientLayer.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UICollectionViewCell.h"
#include "platform/ui/UICollectionViewDataSource.h"
#include "platform/ui/UICollectionViewDelegate.h"
#include "platform/ui/UICollectionViewLayoutAttributes.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewDataSource.h"
#include "shell/controls/CustomCellBackgroundView.h"
#include "shell/controls/CustomViewFlowLayout.h"
#include "shell/controls/GradientView.h"
#include "shell/controls/ZVShadowTableViewCell.h"
#include "tests/support/TestEnvironment.h"

namespace {

using ControlViewsTest = DrivloTest;

// Holds one entry per section, whose value is that section's row count. The section index goes
// straight into the vector, so it must be below rows.size().
struct Rows : UITableViewDataSource {
    std::vector<long> rows;
    long numberOfSectionsInTableView(const std::shared_ptr<UITableView>&) override {
        return static_cast<long>(rows.size());
    }
    long numberOfRowsInSection(const std::shared_ptr<UITableView>&, long section) override {
        return rows[static_cast<std::size_t>(section)];
    }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>&,
                                                           const NSIndexPath&) override {
        return std::make_shared<ZVShadowTableViewCell>();
    }
};

TEST_F(ControlViewsTest, OnlyTheLastRowOfASectionCastsTheShadow) {
    auto rows = std::make_shared<Rows>();
    // Three rows in section 0 and one in section 1 make {0, 2} and {1, 0} the last rows. The
    // second case also covers a row that is both first and last.
    rows->rows = {3, 1};
    auto table = std::make_shared<UITableView>(CGRectMake(0, 0, 320, 600));
    table->setDataSource(rows);

    struct Case {
        NSIndexPath path;
        bool shadow;
    };
    const Case cases[] = {{{0, 0}, false}, {{0, 1}, false}, {{0, 2}, true}, {{1, 0}, true}};
    for (const auto& c : cases) {
        auto cell = std::make_shared<ZVShadowTableViewCell>();
        cell->layer()->setShadowOpacity(0.5);  // a reused cell's old shadow
        // The helper works on the cell it is given and returns that same cell. On rows that are
        // not last it has to write an opacity of 0, or the 0.5 set above would stay visible after
        // reuse.
        EXPECT_EQ(ZVShadowTableViewCell::setShadowForCell(table, cell, c.path), cell);
        const auto& layer = *cell->layer();
        if (c.shadow) {
            // Opacity is compared as a float, since 0.07 has no exact binary form and a double
            // comparison would see the rounding.
            EXPECT_FLOAT_EQ(layer.shadowOpacity(), 0.07F) << c.path;
            EXPECT_EQ(layer.shadowRadius(), 3.0);
            EXPECT_EQ(layer.shadowOffset(), CGSizeMake(0, 2));
            EXPECT_TRUE(layer.shadowColor()->isEqual(UIColor::blackColor()));
        } else {
            EXPECT_EQ(layer.shadowOpacity(), 0) << c.path;
        }

        auto thin = std::make_shared<ZVShadowTableViewCell>();
        // The thinner variant picks rows by the same last-in-section rule but uses its own values:
        // opacity 0.1, radius 0.25 and an offset of 0.25 points downwards.
        ZVShadowTableViewCell::setMinimumShadowForCell(table, thin, c.path);
        EXPECT_FLOAT_EQ(thin->layer()->shadowOpacity(), c.shadow ? 0.1F : 0.0F) << c.path;
        if (c.shadow) {
            EXPECT_EQ(thin->layer()->shadowRadius(), 0.25);
            EXPECT_EQ(thin->layer()->shadowOffset(), CGSizeMake(0, 0.25));
        }
    }
}

// A rounded corner leaves its outermost pixel clear, while a square one gets the border colour
// there. Sampling one pixel at the top left and one at the bottom left is therefore enough to tell
// the first four shapes apart. The unlisted position 7 draws nothing, so even the middle stays
// clear.
TEST_F(ControlViewsTest, CellBackgroundRoundsTheCornersOfItsPosition) {
    const RGBA8 clear{0, 0, 0, 0}, border{255, 0, 0, 255}, fill{0, 0, 255, 255};
    struct Case {
        std::int32_t position;
        RGBA8 topLeft, bottomLeft, middle;
    };
    const Case cases[] = {
        {CustomCellBackgroundView::Top, clear, border, fill},
        {CustomCellBackgroundView::Middle, border, border, fill},
        {CustomCellBackgroundView::Bottom, border, clear, fill},
        {CustomCellBackgroundView::Single, clear, clear, fill},
        {7, clear, clear, clear},
    };
    for (const auto& c : cases) {
        auto view = std::make_shared<CustomCellBackgroundView>(CGRectMake(0, 0, 100, 40));
        EXPECT_FALSE(view->isOpaque());
        EXPECT_TRUE(view->borderColor()->isEqual(UIColor::clearColor()));
        view->setBorderColor(UIColor::colorWithRed(1, 0, 0, 1));
        view->setFillColor(UIColor::colorWithRed(0, 0, 1, 1));
        view->setPosition(c.position);
        // At scale 1 a point is one pixel, so the 100 by 40 view has its bottom left pixel at (0,
        // 39) and (50, 20) lies well inside the fill.
        auto image = ViewRenderer::renderViewToImage(view, 1);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->pixelAt(0, 0), c.topLeft) << c.position;
        EXPECT_EQ(image->pixelAt(0, 39), c.bottomLeft) << c.position;
        EXPECT_EQ(image->pixelAt(50, 20), c.middle) << c.position;
    }
}

TEST_F(ControlViewsTest, GradientLayerFollowsTheDirectionAtItsMaking) {
    auto view = std::make_shared<GradientView>(CGRectMake(10, 10, 200, 80));
    ASSERT_FALSE(view->layer()->sublayers().empty());
    // The gradient is the first sublayer, and the tests reach it by that position. A layer
    // inserted in front of it would make this cast fail.
    auto bands = std::dynamic_pointer_cast<CAGradientLayer>(view->layer()->sublayers().front());
    ASSERT_NE(bands, nullptr);
    // The layer takes the view's bounds, not its frame: the view sits at (10, 10), but the
    // gradient starts at (0, 0) in the view's own coordinates.
    EXPECT_EQ(bands->frame(), CGRectMake(0, 0, 200, 80));
    ASSERT_EQ(bands->colors().size(), 2u);
    EXPECT_TRUE(bands->colors()[0]->isEqual(UIColor::whiteColor()));
    EXPECT_TRUE(bands->colors()[1]->isEqual(UIColor::colorWithWhite(0.5, 1)));
    // Gradient points are in unit coordinates, so (0.5, 0) to (0.5, 1) runs from the top edge to
    // the bottom edge whatever the view's size.
    EXPECT_EQ(bands->startPoint(), CGPointMake(0.5, 0));
    EXPECT_EQ(bands->endPoint(), CGPointMake(0.5, 1));

    view->setIsHorizontal(false);
    view->setStartColor(UIColor::blackColor());
    EXPECT_TRUE(bands->colors()[0]->isEqual(UIColor::whiteColor()));  // no redraw of its own
    // Changed properties take effect when customInit runs again. It puts a new gradient layer in
    // front instead of updating the old one, so a pointer kept from before no longer shows the
    // current state. With the flag false, the new gradient runs from the left edge to the right
    // edge.
    view->customInit();
    auto across = std::dynamic_pointer_cast<CAGradientLayer>(view->layer()->sublayers().front());
    ASSERT_NE(across, nullptr);
    EXPECT_NE(across, bands);
    EXPECT_TRUE(across->colors()[0]->isEqual(UIColor::blackColor()));
    EXPECT_EQ(across->startPoint(), CGPointMake(0, 0.5));
    EXPECT_EQ(across->endPoint(), CGPointMake(1, 0.5));
}

// Serves as both data source and flow-layout delegate, so the item count and the item sizes come
// from the same vector. Every item is 20 points high.
struct Tags : UICollectionViewDataSource, UICollectionViewDelegateFlowLayout {
    std::vector<CGFloat> widths;
    long numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, long) override {
        return static_cast<long>(widths.size());
    }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>&,
                                                                 const NSIndexPath&) override {
        return std::make_shared<UICollectionViewCell>(CGRectZero);
    }
    CGSize layout_sizeForItemAtIndexPath(const std::shared_ptr<UICollectionView>&,
                                         const std::shared_ptr<UICollectionViewLayout>&,
                                         const NSIndexPath& indexPath) override {
        return CGSizeMake(widths[static_cast<std::size_t>(indexPath.item())], 20);
    }
};

// Items are placed left to right with exactly the cell spacing between them. With spacing 10 the
// first row starts at 0, 50 + 10 = 60 and 60 + 80 + 10 = 150. That row ends at 180, and the item
// of width 100 would pass 200, so it opens the next row at 0, followed by 100 + 10 = 110. With
// spacing 4 the same items start at 0, 54, 138, 0 and 104.
TEST_F(ControlViewsTest, FlowLayoutPacksEachRowToTheLeft) {
    struct Case {
        double cellSpacing;
        std::vector<CGFloat> expectedX;
    };
    const Case cases[] = {
        {10, {0, 60, 150, 0, 110}},
        {4, {0, 54, 138, 0, 104}},
    };
    for (const auto& c : cases) {
        auto layout = std::make_shared<CustomViewFlowLayout>();
        EXPECT_EQ(layout->cellSpacing(), 10);
        layout->setCellSpacing(c.cellSpacing);
        // The inset and line spacing set here are meant to be overridden: after layout they read
        // as zero and 10. That is why rows begin at x 0 and the second row lies at 20 + 10 = 30.
        layout->setSectionInset(UIEdgeInsets{5, 5, 5, 5});
        layout->setMinimumLineSpacing(30);
        auto tags = std::make_shared<Tags>();
        tags->widths = {50, 80, 30, 100, 40};
        auto collection = std::make_shared<UICollectionView>(CGRectMake(0, 0, 200, 400), layout);
        collection->setDataSource(tags);
        collection->setDelegate(tags);
        collection->layoutIfNeeded();

        auto attributes = layout->layoutAttributesForElementsInRect(CGRectMake(0, 0, 200, 400));
        EXPECT_EQ(layout->minimumLineSpacing(), 10);
        EXPECT_EQ(layout->sectionInset(), UIEdgeInsetsZero);
        ASSERT_EQ(attributes.size(), c.expectedX.size());
        for (std::size_t i = 0; i < attributes.size(); ++i) {
            EXPECT_EQ(attributes[i]->frame.origin.x, c.expectedX[i]) << "spacing " << c.cellSpacing << " item " << i;
            EXPECT_EQ(attributes[i]->frame.size.width, tags->widths[i]);
            EXPECT_EQ(attributes[i]->frame.origin.y, i < 3 ? 0 : 30) << i;
        }
    }
}

}  // namespace
