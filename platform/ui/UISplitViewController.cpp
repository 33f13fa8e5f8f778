/*
 * Keeps at most two child controllers in columns_ and places their views side by side in a
 * container. The setters and the container's callback end in layout, which takes the first
 * column's width from primaryColumnWidth; that asks primaryHidden, and so the delegate. Until the
 * container is loaded only the state changes, and loadView adds the views of the columns set
 * before.
 */
#include "platform/ui/UISplitViewController.h"

#include <algorithm>

#include "platform/ui/UILayoutContainerView.h"
#include "platform/ui/UIScreen.h"

void UISplitViewController::setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers) {
    std::erase(controllers, nullptr);
    if (controllers.size() > 2) controllers.resize(2);
    for (const auto& old : columns_) {
        if (std::find(controllers.begin(), controllers.end(), old) != controllers.end()) continue;
        old->willMoveToParentViewController(nullptr);
        if (old->isViewLoaded()) old->viewIfLoaded()->removeFromSuperview();
        old->removeFromParentViewController();
    }
    const auto before = columns_;
    columns_ = std::move(controllers);
    for (const auto& column : columns_) {
        // A controller that stays from the old list keeps its parent link and its view in place.
        if (column->parentViewController().get() == this) continue;
        addChildViewController(column);
        if (auto container = viewIfLoaded()) container->addSubview(column->view());
    }
    layout();
    for (const auto& column : columns_)
        if (std::find(before.begin(), before.end(), column) == before.end())
            column->didMoveToParentViewController(shared_from_this());
}

void UISplitViewController::setMaximumPrimaryColumnWidth(CGFloat width) {
    maximumPrimaryColumnWidth_ = std::max<CGFloat>(0, width);
    layout();
}

void UISplitViewController::loadView() {
    // The controller holds the container and the container the callback, so a strong pointer here
    // would form a cycle.
    std::weak_ptr<UIViewController> weak = weak_from_this();
    setView(std::make_shared<UILayoutContainerView>(UIScreen::mainScreen().bounds(), [weak] {
        if (auto self = std::static_pointer_cast<UISplitViewController>(weak.lock())) self->layout();
    }));
    for (const auto& column : columns_) view()->addSubview(column->view());
    layout();
}

bool UISplitViewController::primaryHidden() {
    auto container = viewIfLoaded();
    if (!container || columns_.size() < 2) return false;
    const CGSize size = container->bounds().size;
    // A square container counts as landscape.
    const auto orientation = size.height > size.width ? UIInterfaceOrientationPortrait : UIInterfaceOrientationLandscapeLeft;
    auto delegate = delegate_.lock();
    auto self = std::static_pointer_cast<UISplitViewController>(shared_from_this());
    return delegate ? delegate->shouldHideViewController(self, columns_.front(), orientation)
                    : UISplitViewControllerDelegate().shouldHideViewController(self, columns_.front(), orientation);
}

CGFloat UISplitViewController::primaryColumnWidth() {
    auto container = viewIfLoaded();
    if (!container || columns_.empty()) return 0;
    if (columns_.size() == 1) return container->bounds().size.width;
    if (primaryHidden()) return 0;
    // In a container 1024 wide with a maximum of 280, this is min(320, 280, 1024) = 280, and
    // layout leaves 744 to the secondary.
    return std::min({kDefaultPrimaryColumnWidth, maximumPrimaryColumnWidth_, container->bounds().size.width});
}

void UISplitViewController::layout() {
    auto container = viewIfLoaded();
    if (!container || columns_.empty()) return;
    const CGRect b = container->bounds();
    const CGFloat primary = primaryColumnWidth();
    auto first = columns_.front()->view();
    // With two columns a width of 0 means hidden, whether the delegate asked for it or the maximum
    // is 0.
    first->setHidden(columns_.size() > 1 && primary == 0);
    first->setFrame(CGRectMake(0, 0, columns_.size() > 1 ? primary : b.size.width, b.size.height));
    if (columns_.size() > 1)
        columns_[1]->view()->setFrame(CGRectMake(primary, 0, b.size.width - primary, b.size.height));
}
