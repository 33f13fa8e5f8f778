/*
 * Lays out a split view controller with two columns at several sizes and checks the width of the
 * primary column, what is hidden and where the secondary column lies. One table drives the test,
 * each row with a new controller so that no layout carries over. Upright, the primary is hidden
 * unless the delegate answers that it should stay.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/UISplitViewController.h"
#include "tests/support/TestEnvironment.h"

namespace {

struct KeepsPrimary : UISplitViewControllerDelegate {
    bool shouldHideViewController(const std::shared_ptr<UISplitViewController>&,
                                  const std::shared_ptr<UIViewController>&, UIInterfaceOrientation) override {
        return false;
    }
};

using UISplitViewControllerTest = DrivloTest;

TEST_F(UISplitViewControllerTest, ColumnsShareTheViewAndThePrimaryHidesUprightUnlessTheDelegateKeepsIt) {
    struct Case {
        const char* what;
        CGSize size;
        CGFloat maximum;
        bool keep;
        // The expected width of the primary column; 0 also means that its view must be hidden.
        CGFloat primary;
    };
    const Case cases[] = {
        {"sideways, narrowed", {1024, 768}, 256, false, 256},
        {"sideways, the default width", {1024, 768}, 1000, false, UISplitViewController::kDefaultPrimaryColumnWidth},
        {"upright, hidden", {768, 1024}, 256, false, 0},
        {"upright, kept by the delegate", {768, 1024}, 256, true, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto split = std::make_shared<UISplitViewController>();
        auto primary = std::make_shared<UIViewController>();
        auto secondary = std::make_shared<UIViewController>();
        auto keeper = std::make_shared<KeepsPrimary>();
        // Without a delegate the controller falls back on hiding the primary when upright.
        if (c.keep) split->setDelegate(keeper);
        split->setViewControllers({primary, secondary});
        split->setMaximumPrimaryColumnWidth(c.maximum);
        // The shape of the view decides between sideways and upright, so the size is set before
        // the layout is forced.
        split->view()->setFrame(CGRectMake(0, 0, c.size.width, c.size.height));
        split->view()->layoutIfNeeded();
        EXPECT_EQ(split->primaryColumnWidth(), c.primary);
        EXPECT_EQ(primary->view()->isHidden(), c.primary == 0);
        // The secondary takes what is left: at 1024 by 768 with a primary of 256 it starts at x
        // 256 and is 768 wide. With the primary hidden it starts at 0 and fills the view.
        EXPECT_EQ(secondary->view()->frame(),
                  CGRectMake(c.primary, 0, c.size.width - c.primary, c.size.height));
        EXPECT_EQ(primary->parentViewController(), split);
        EXPECT_EQ(secondary->view()->superview(), split->view());
    }
}

}  // namespace
