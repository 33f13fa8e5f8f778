/*
 * Keeps a stack of child controllers and shows the last one's view in a container together with
 * the navigation bar. Pushing and popping change the stack first and then call show, which fills
 * the bar from the stack and swaps the screens' views. Before the container is loaded only the
 * stack and the bar change, and loadView puts the top screen in later. Parent and child are told
 * of the move around these steps, in an order that differs between adding and removing.
 */
#include "platform/ui/UINavigationController.h"

#include <algorithm>

#include "platform/foundation/SystemLog.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UILayoutContainerView.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIScreen.h"

UINavigationController::UINavigationController()
    : navigationBar_(std::make_shared<UINavigationBar>(
          CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, UINavigationBar::kHeight))) {}

std::shared_ptr<UINavigationController> UINavigationController::initWithRootViewController(
    const std::shared_ptr<UIViewController>& root) {
    auto navigation = std::make_shared<UINavigationController>();
    // This waits until make_shared has returned, because setting the stack uses shared_from_this,
    // which does not work inside a constructor.
    if (root) navigation->setViewControllers({root}, false);
    return navigation;
}

void UINavigationController::loadView() {
    // The controller holds its view and the view holds this closure, so a strong pointer would
    // keep them both alive.
    std::weak_ptr<UIViewController> weak = weak_from_this();
    setView(std::make_shared<UILayoutContainerView>(UIScreen::mainScreen().bounds(), [weak] {
        if (auto self = std::static_pointer_cast<UINavigationController>(weak.lock())) self->layout();
    }));
    view()->addSubview(navigationBar_);
    // Gives the bar its frame before show, which works out the content frame from it. There is no
    // outgoing screen on this first showing.
    layout();
    if (auto top = topViewController()) show(nullptr, top, false);
}

void UINavigationController::layout() {
    auto container = viewIfLoaded();
    if (!container) return;
    CGFloat statusBar = UIApplication::sharedApplication().mainScene()->statusBarManager().statusBarFrame().size.height;
    navigationBar_->setFrame(CGRectMake(0, statusBar, container->bounds().size.width, UINavigationBar::kHeight));
    // The checks avoid loading a view just to size it, and leave alone a view that is not in this
    // container.
    if (auto top = topViewController(); top && top->isViewLoaded() && top->viewIfLoaded()->superview() == container)
        top->viewIfLoaded()->setFrame(contentFrameFor(*top));
}

CGRect UINavigationController::contentFrameFor(const UIViewController& controller) const {
    auto container = viewIfLoaded();
    CGRect frame = container ? container->bounds() : CGRectZero;
    // A screen that does not extend under the top bar starts below it.
    if (!(controller.edgesForExtendedLayout() & UIRectEdgeTop) && !navigationBar_->isHidden()) {
        // With a bar from y 20 to 64 in a container 480 high, the content starts at 64 and is 416
        // high. The max keeps the height from going negative in a very short container.
        const CGFloat top = CGRectGetMaxY(navigationBar_->frame());
        frame.origin.y += top;
        frame.size.height = std::max<CGFloat>(0, frame.size.height - top);
    }
    return frame;
}

void UINavigationController::show(const std::shared_ptr<UIViewController>& from,
                                  const std::shared_ptr<UIViewController>& to, bool animated) {
    // Comes before the container check so that the bar matches the stack even while no view is
    // loaded.
    showItemsOnBar();
    auto container = viewIfLoaded();
    if (!container) return;  // the top screen goes in when the view loads
    transitionChildViews(*container, from, to, navigationBar_, animated, false);
    if (to && to->isViewLoaded()) to->viewIfLoaded()->setFrame(contentFrameFor(*to));
}

void UINavigationController::showItemsOnBar() {
    std::vector<std::shared_ptr<UINavigationItem>> items;
    for (const auto& c : stack_) items.push_back(c->navigationItem());
    navigationBar_->setItems(std::move(items));
    // The bar belongs to this controller and keeps the action, so the action holds the controller
    // weakly.
    std::weak_ptr<UIViewController> weak = weak_from_this();
    navigationBar_->setBackAction([weak] {
        if (auto self = std::static_pointer_cast<UINavigationController>(weak.lock()))
            self->popViewControllerAnimated(true);
    });
}

void UINavigationController::pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated) {
    if (!controller) return;
    // A controller can have only one parent and one place in the stack, and the last test stops
    // this one from becoming its own child.
    if (std::find(stack_.begin(), stack_.end(), controller) != stack_.end() || controller->parentViewController() ||
        controller->presentingViewController() || controller.get() == this) {
        SystemLog::write("Warning: pushing a controller that is already shown elsewhere is not supported");
        return;
    }
    // Read before the push; afterwards the top would already be the incoming screen.
    auto from = topViewController();
    addChildViewController(controller);
    stack_.push_back(controller);
    show(from, controller, animated);
    controller->didMoveToParentViewController(shared_from_this());
}

std::shared_ptr<UIViewController> UINavigationController::popViewControllerAnimated(bool animated) {
    // The root stays, so a back action with one screen left does nothing.
    if (stack_.size() <= 1) return nullptr;
    auto popped = stack_.back();
    stack_.pop_back();
    // The screen hears of the move first, while it is still a child, and the parent link is cut
    // only after show has run. The local pointer keeps it alive once it is off the stack.
    popped->willMoveToParentViewController(nullptr);
    show(popped, stack_.back(), animated);
    popped->removeFromParentViewController();
    return popped;
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToRootViewControllerAnimated(bool animated) {
    if (stack_.size() <= 1) return {};
    // From A, B, C this takes B and C. Only C is handed to show as the outgoing screen, with A
    // coming in.
    std::vector<std::shared_ptr<UIViewController>> popped(stack_.begin() + 1, stack_.end());
    auto from = stack_.back();
    stack_.resize(1);
    for (const auto& c : popped) c->willMoveToParentViewController(nullptr);
    show(from, stack_.front(), animated);
    for (const auto& c : popped) c->removeFromParentViewController();
    return popped;
}

void UINavigationController::setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers,
                                                bool animated) {
    std::erase(controllers, nullptr);
    auto from = topViewController();
    // The copy tells, once the stack has been rebuilt, which controllers are new.
    auto old = stack_;
    for (const auto& c : old)
        if (std::find(controllers.begin(), controllers.end(), c) == controllers.end()) {
            c->willMoveToParentViewController(nullptr);
            c->removeFromParentViewController();
        }
    stack_.clear();
    for (const auto& c : controllers) {
        // A repeated controller keeps its first place: A, B, A becomes A, B, with B on top.
        if (std::find(stack_.begin(), stack_.end(), c) != stack_.end()) continue;
        // Controllers kept from the old stack are still children and are not added a second time.
        if (c->parentViewController().get() != this) addChildViewController(c);
        stack_.push_back(c);
    }
    auto to = topViewController();
    if (to != from) show(from, to, animated);
    // Only newcomers are told they have arrived; those kept never left.
    for (const auto& c : stack_)
        if (std::find(old.begin(), old.end(), c) == old.end()) c->didMoveToParentViewController(shared_from_this());
}

std::shared_ptr<UIViewController> UINavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<UIViewController> UINavigationController::visibleViewController() const {
    auto top = topViewController();
    if (!top) return nullptr;
    // Looks one level up only: what the presented controller itself presents is not followed.
    if (auto presented = top->presentedViewController()) return presented;
    return top;
}

void UINavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    (void)animated;
    navigationBar_->setHidden(hidden);
}
