#pragma once
#include <memory>
#include <vector>

#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UIViewController.h"

// A stack of screens: the top one's view fills the controller's view under the
// navigation bar. Pushing and popping run the appearance transition of the
// outgoing and incoming screens when the controller is on screen.
class UINavigationController : public UIViewController {
public:
    UINavigationController();
    static std::shared_ptr<UINavigationController> initWithRootViewController(
        const std::shared_ptr<UIViewController>& root);

    // Ignored (with a log line) for a controller already in a stack, contained
    // elsewhere or presented.
    void pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
    // The popped screen; nullptr (and nothing happens) when only the root is left.
    std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated);
    // The popped screens, bottom first; empty when only the root is left.
    std::vector<std::shared_ptr<UIViewController>> popToRootViewControllerAnimated(bool animated);

    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return stack_; }
    void setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers, bool animated);
    std::shared_ptr<UIViewController> topViewController() const;
    // What is on screen: what the top screen presents, else the top screen.
    std::shared_ptr<UIViewController> visibleViewController() const;

    const std::shared_ptr<UINavigationBar>& navigationBar() const { return navigationBar_; }
    bool isNavigationBarHidden() const { return navigationBar_->isHidden(); }
    void setNavigationBarHidden(bool hidden, bool animated);

    void loadView() override;

private:
    void show(const std::shared_ptr<UIViewController>& from, const std::shared_ptr<UIViewController>& to,
              bool animated);
    void layout();
    // The container's bounds, below the bar for a screen that does not extend under it.
    CGRect contentFrameFor(const UIViewController& controller) const;
    // The bar shows the stack's items, and its back button pops.
    void showItemsOnBar();

    std::vector<std::shared_ptr<UIViewController>> stack_;
    std::shared_ptr<UINavigationBar> navigationBar_;
};
