/*
 * Checks the view tree by building small trees and comparing their child lists after each step.
 * The tests cover ordering, moves between parents, refused cycles, ownership, announcements of
 * moves, the look kept in the layer and the passing of first responder status. Announcements are
 * checked through a view that appends to a log owned by the test, so a callback in the wrong order
 * fails just as a missing one does.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

using UIViewHierarchyTest = DrivloTest;

namespace {
using Views = std::vector<std::shared_ptr<UIView>>;

// The tag lets viewWithTag find the view again; two views made with the same tag could not be told
// apart by it.
std::shared_ptr<UIView> tagged(long tag) {
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
    view->setTag(tag);
    return view;
}

// Notes each move it hears of.
struct Listener : UIView {
    using UIView::UIView;
    // Must be set before the view is first moved, as the callbacks write through it without a null
    // check. The test declares the vector ahead of the view, so the log outlives it.
    std::vector<std::string>* log = nullptr;
    void willMoveToSuperview(UIView* s) override {
        log->push_back(s ? "willMoveToSuperview" : "willMoveToSuperview(nil)");
    }
    void didMoveToSuperview() override { log->push_back("didMoveToSuperview"); }
    void willMoveToWindow(UIWindow* w) override { log->push_back(w ? "willMoveToWindow" : "willMoveToWindow(nil)"); }
    void didMoveToWindow() override { log->push_back("didMoveToWindow"); }
};
}  // namespace

TEST_F(UIViewHierarchyTest, InsertingPlacesViewsByIndexAndSibling) {
    auto parent = std::make_shared<UIView>();
    auto a = tagged(1), b = tagged(2), c = tagged(3), d = tagged(4);
    parent->addSubview(a);
    parent->addSubview(b);
    parent->insertSubview(c, 0);
    EXPECT_EQ(parent->subviews(), (Views{c, a, b}));
    parent->insertSubview(d, 99);  // past the end appends
    EXPECT_EQ(parent->subviews(), (Views{c, a, b, d}));
    // d is a child already, so this moves it: taking it out of {c, a, b, d} and putting it before
    // a gives {c, d, a, b}, with no second entry for d.
    parent->insertSubview_belowSubview(d, a);
    EXPECT_EQ(parent->subviews(), (Views{c, d, a, b}));
    // Moving c from the back shifts its sibling too: without c, b sits at index 2, and c goes in
    // at 3.
    parent->insertSubview_aboveSubview(c, b);
    EXPECT_EQ(parent->subviews(), (Views{d, a, b, c}));
    parent->addSubview(a);  // re-adding brings to the front
    EXPECT_EQ(parent->subviews(), (Views{d, b, c, a}));
    // From {d, b, c, a}, a goes to the start, giving {a, d, b, c}, and then d goes to the end.
    parent->sendSubviewToBack(a);
    parent->bringSubviewToFront(d);
    EXPECT_EQ(parent->subviews(), (Views{a, b, c, d}));
    EXPECT_EQ(a->superview(), parent);
}

TEST_F(UIViewHierarchyTest, AddingElsewhereMovesTheViewAndCyclesAreRefused) {
    auto first = std::make_shared<UIView>();
    auto second = std::make_shared<UIView>();
    auto child = tagged(7);
    first->addSubview(child);
    second->addSubview(child);
    EXPECT_TRUE(first->subviews().empty());
    EXPECT_EQ(child->superview(), second);

    auto grandchild = tagged(8);
    child->addSubview(grandchild);
    // second is two levels up, as child's superview, so the refusal has to look along the whole
    // chain of superviews and not just at the direct parent.
    EXPECT_THROW(grandchild->addSubview(second), std::invalid_argument);
    EXPECT_THROW(child->addSubview(child), std::invalid_argument);
    EXPECT_EQ(child->superview(), second);  // nothing moved
    // Adding null is ignored: it neither throws nor adds an entry, and the count stays at 1.
    second->addSubview(nullptr);
    EXPECT_EQ(second->subviews().size(), 1u);

    EXPECT_TRUE(grandchild->isDescendantOfView(second));
    EXPECT_FALSE(second->isDescendantOfView(grandchild));
    EXPECT_EQ(second->viewWithTag(8), grandchild);
    EXPECT_EQ(second->viewWithTag(42), nullptr);

    std::weak_ptr<UIView> weakChild = child;
    child->removeFromSuperview();
    EXPECT_EQ(child->superview(), nullptr);
    child.reset();
    EXPECT_TRUE(weakChild.expired());  // the superview was the only owner
    // The test still holds grandchild, which therefore outlives its parent; its superview must
    // then read as null and not dangle.
    EXPECT_EQ(grandchild->superview(), nullptr);
}

TEST_F(UIViewHierarchyTest, WindowIsFoundThroughTheSuperviewsAndMovesAreAnnounced) {
    auto window = UIWindow::create(CGRectMake(0, 0, 390, 844));
    auto container = std::make_shared<UIView>();
    std::vector<std::string> log;
    auto view = std::make_shared<Listener>();
    view->log = &log;

    container->addSubview(view);
    EXPECT_EQ(view->window(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"willMoveToSuperview", "didMoveToSuperview"}));

    log.clear();
    // The listener's own superview is still container, so the pair of superview calls must be
    // absent from the log.
    window->addSubview(container);  // only the window changes for the listener
    EXPECT_EQ(view->window(), window);
    EXPECT_EQ(window->window(), window);
    EXPECT_EQ(log, (std::vector<std::string>{"willMoveToWindow", "didMoveToWindow"}));

    log.clear();
    view->removeFromSuperview();
    // The window calls enclose the superview calls on the way out: leaving the window is announced
    // first and confirmed last.
    EXPECT_EQ(log, (std::vector<std::string>{"willMoveToWindow(nil)", "willMoveToSuperview(nil)", "didMoveToSuperview",
                                             "didMoveToWindow"}));
}

TEST_F(UIViewHierarchyTest, ClipsToBoundsAndLookLiveInTheLayer) {
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
    view->setClipsToBounds(true);
    EXPECT_TRUE(view->layer()->masksToBounds());
    // Alpha is clamped to the range 0 to 1, so 1.5 reads back as 1 and -1 as 0.
    view->setAlpha(1.5);
    EXPECT_EQ(view->alpha(), 1);
    view->setAlpha(-1);
    EXPECT_EQ(view->alpha(), 0);
    view->setBackgroundColor(UIColor::whiteColor());
    EXPECT_EQ(*view->layer()->backgroundColor(), *UIColor::whiteColor());
    EXPECT_EQ(view->layer()->owningView(), view.get());
    EXPECT_EQ(view->layer()->frame(), view->frame());

    auto parent = std::make_shared<UIView>();
    parent->setTintColor(UIColor::blackColor());
    parent->addSubview(view);
    EXPECT_EQ(*view->tintColor(), *UIColor::blackColor());  // inherited
    view->setTintColor(UIColor::whiteColor());
    EXPECT_EQ(*view->tintColor(), *UIColor::whiteColor());
}

TEST_F(UIViewHierarchyTest, OneFirstResponderAtATimeAndEndEditingResignsItWithinTheView) {
    struct Input : UIView {
        using UIView::UIView;
        bool canBecomeFirstResponder() const override { return true; }
    };
    auto form = std::make_shared<UIView>();
    auto name = std::make_shared<Input>();
    auto amount = std::make_shared<Input>();
    auto elsewhere = std::make_shared<Input>();
    form->addSubview(name);
    form->addSubview(amount);

    EXPECT_FALSE(form->becomeFirstResponder());  // a plain view cannot
    EXPECT_TRUE(name->becomeFirstResponder());
    EXPECT_TRUE(amount->becomeFirstResponder());
    // name was not asked to resign; amount taking the status is enough to end it.
    EXPECT_FALSE(name->isFirstResponder());
    EXPECT_EQ(UIResponder::currentFirstResponder(), amount);

    EXPECT_TRUE(form->endEditing(true));
    EXPECT_EQ(UIResponder::currentFirstResponder(), nullptr);

    elsewhere->becomeFirstResponder();
    form->endEditing(true);  // not inside the form: left alone
    EXPECT_TRUE(elsewhere->isFirstResponder());
}
