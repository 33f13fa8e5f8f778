#pragma once
#include <map>
#include <memory>
#include <vector>

#include "app/launch/LeftMenuObserver.h"
#include "app/launch/MenuItem.h"
#include "platform/ui/UISplitViewController.h"
#include "platform/ui/UIViewController.h"

class LeftViewCtrl;
class RightViewCtrl;
class RootViewCtrl;
class UINavigationController;

// The main interface on a tablet: the side menu on the left and, on the
// right, the page of the chosen menu row, each page in its own navigation
// stack. A newly chosen page slides in from the right over the ones shown
// before.
class ZovSplitViewCtrl : public UIViewController, public LeftMenuObserver, public UISplitViewControllerDelegate {
public:
    static constexpr CGFloat kMenuWidth = 256;
    static constexpr double kSlideDuration = 0.5;

    void viewDidLoad() override;

    void menuItemCreation();
    void didHandleMenuIndex(long index) override;
    void animateViewCntrl(const std::shared_ptr<UINavigationController>& page);

    // The menu never hides, whatever the orientation.
    bool shouldHideViewController(const std::shared_ptr<UISplitViewController>& splitViewController,
                                  const std::shared_ptr<UIViewController>& viewController,
                                  UIInterfaceOrientation orientation) override;

    void setRootViewCtrl_(std::weak_ptr<RootViewCtrl> root) { rootViewCtrl_ = std::move(root); }
    const std::vector<std::shared_ptr<MenuItem>>& menuItems() const { return menuItems_; }
    // The navigation stack of a menu row's page, or nullptr.
    std::shared_ptr<UINavigationController> pageAt(long index) const;
    const std::shared_ptr<LeftViewCtrl>& leftView() const { return leftView_; }
    const std::shared_ptr<RightViewCtrl>& rightView() const { return rightView_; }
    const std::shared_ptr<UISplitViewController>& splitView() const { return splitView_; }

private:
    std::map<long, std::shared_ptr<UINavigationController>> menuHandlers_;
    std::vector<std::shared_ptr<MenuItem>> menuItems_;
    std::shared_ptr<LeftViewCtrl> leftView_;
    std::shared_ptr<RightViewCtrl> rightView_;
    std::weak_ptr<RootViewCtrl> rootViewCtrl_;
    std::shared_ptr<UISplitViewController> splitView_;
};
