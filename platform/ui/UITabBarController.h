#pragma once
#include <memory>
#include <vector>

#include "platform/ui/UITabBar.h"
#include "platform/ui/UIViewController.h"

class UITabBarController;

// Asked before a tapped tab is selected and told after.
class UITabBarControllerDelegate {
public:
    virtual ~UITabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(const std::shared_ptr<UITabBarController>& tabBarController,
                                            const std::shared_ptr<UIViewController>& viewController) {
        (void)tabBarController;
        (void)viewController;
        return true;
    }
    virtual void didSelectViewController(const std::shared_ptr<UITabBarController>& tabBarController,
                                         const std::shared_ptr<UIViewController>& viewController) {
        (void)tabBarController;
        (void)viewController;
    }
};

// Screens side by side, one shown at a time above a tab bar whose items are the
// screens' tab bar items. Switching tabs runs the appearance calls at once.
class UITabBarController : public UIViewController {
public:
    UITabBarController();

    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return tabs_; }
    // Keeps the selected index when it is still valid, else selects the first tab.
    void setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers, bool animated = false);

    // The selected tab; an index out of range is ignored.
    std::size_t selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(std::size_t index);
    std::shared_ptr<UIViewController> selectedViewController() const;
    // A controller that is not one of the tabs is ignored.
    void setSelectedViewController(const std::shared_ptr<UIViewController>& controller);

    const std::shared_ptr<UITabBar>& tabBar() const { return tabBar_; }

    std::shared_ptr<UITabBarControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UITabBarControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    void loadView() override;

private:
    void layout();

    std::vector<std::shared_ptr<UIViewController>> tabs_;
    std::size_t selectedIndex_ = 0;
    std::shared_ptr<UITabBar> tabBar_;
    std::weak_ptr<UITabBarControllerDelegate> delegate_;
};
