/*
 * Keeps the child controllers in tabs_ and shows the view of the one at selectedIndex_ in a
 * container that also holds the tab bar. A change of tabs or index updates the bar first and then,
 * if the container is loaded, passes the old and new controllers to transitionChildViews. A tap on
 * the bar goes to UITouchDriver::tapTab, while the setters here do not ask the delegate.
 */
#include "platform/ui/UITabBarController.h"

#include <algorithm>

#include "platform/ui/UILayoutContainerView.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITouchDriver.h"

UITabBarController::UITabBarController() {
    CGRect screen = UIScreen::mainScreen().bounds();
    tabBar_ = std::make_shared<UITabBar>(
        CGRectMake(0, screen.size.height - UITabBar::kHeight, screen.size.width, UITabBar::kHeight));
}

void UITabBarController::loadView() {
    // The controller holds both the container and the bar, which keep the closures below; a strong
    // pointer in them would form a cycle.
    std::weak_ptr<UIViewController> weak = weak_from_this();
    setView(std::make_shared<UILayoutContainerView>(UIScreen::mainScreen().bounds(), [weak] {
        if (auto self = std::static_pointer_cast<UITabBarController>(weak.lock())) self->layout();
    }));
    view()->addSubview(tabBar_);
    // A touch on the bar picks the item under it, as a tap on a tab does.
    auto tap = std::make_shared<UITapGestureRecognizer>([weak](const std::shared_ptr<UIGestureRecognizer>& recognizer) {
        auto self = std::static_pointer_cast<UITabBarController>(weak.lock());
        if (!self) return;
        if (auto index = self->tabBar_->itemIndexAtPoint(recognizer->locationInView(self->tabBar_)))
            UITouchDriver::tapTab(self, *index);
    });
    tabBar_->addGestureRecognizer(tap);
    layout();
    if (auto selected = selectedViewController())
        transitionChildViews(*view(), nullptr, selected, tabBar_, false, true);
}

void UITabBarController::layout() {
    auto container = viewIfLoaded();
    if (!container) return;
    CGRect b = container->bounds();
    tabBar_->setFrame(CGRectMake(0, b.size.height - UITabBar::kHeight, b.size.width, UITabBar::kHeight));
    // The selected view fills the whole container and so reaches under the bar. A view that is not
    // in the container is left alone, and layout loads none.
    if (auto selected = selectedViewController();
        selected && selected->isViewLoaded() && selected->viewIfLoaded()->superview() == container)
        selected->viewIfLoaded()->setFrame(b);
}

void UITabBarController::setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers, bool animated) {
    (void)animated;
    std::erase(controllers, nullptr);
    // Taken before tabs_ changes, since the transition below needs the controller that was
    // showing.
    auto from = selectedViewController();
    auto old = tabs_;
    for (const auto& c : old)
        if (std::find(controllers.begin(), controllers.end(), c) == controllers.end()) {
            c->willMoveToParentViewController(nullptr);
            c->removeFromParentViewController();
        }
    tabs_.clear();
    for (const auto& c : controllers) {
        // A controller listed twice gets one tab: A, B, A becomes A, B.
        if (std::find(tabs_.begin(), tabs_.end(), c) != tabs_.end()) continue;
        if (c->parentViewController().get() != this) addChildViewController(c);
        tabs_.push_back(c);
    }
    // Index 2 with only two tabs left falls back to 0; with no tabs selectedViewController gives
    // null.
    if (selectedIndex_ >= tabs_.size()) selectedIndex_ = 0;
    std::vector<std::shared_ptr<UITabBarItem>> items;
    for (const auto& c : tabs_) items.push_back(c->tabBarItem());
    tabBar_->setItems(items);
    auto to = selectedViewController();
    tabBar_->setSelectedItem(to ? to->tabBarItem() : nullptr);
    // When the same controller stays selected no transition runs, even if its place among the tabs
    // has changed.
    if (auto container = viewIfLoaded(); container && (to != from || !to))
        transitionChildViews(*container, from, to, tabBar_, false, true);
    for (const auto& c : tabs_)
        if (std::find(old.begin(), old.end(), c) == old.end()) c->didMoveToParentViewController(shared_from_this());
}

std::shared_ptr<UIViewController> UITabBarController::selectedViewController() const {
    return selectedIndex_ < tabs_.size() ? tabs_[selectedIndex_] : nullptr;
}

void UITabBarController::setSelectedIndex(std::size_t index) {
    // Choosing the current tab again does nothing, so its view is not taken out and put back.
    if (index >= tabs_.size() || index == selectedIndex_) return;
    auto from = selectedViewController();
    selectedIndex_ = index;
    auto to = tabs_[index];
    tabBar_->setSelectedItem(to->tabBarItem());
    if (auto container = viewIfLoaded()) transitionChildViews(*container, from, to, tabBar_, false, true);
}

void UITabBarController::setSelectedViewController(const std::shared_ptr<UIViewController>& controller) {
    auto it = std::find(tabs_.begin(), tabs_.end(), controller);
    if (it != tabs_.end()) setSelectedIndex(static_cast<std::size_t>(it - tabs_.begin()));
}
