#pragma once
#include <memory>
#include <vector>

#include "platform/ui/UIViewController.h"

class UISplitViewController;

enum UIInterfaceOrientation {
    UIInterfaceOrientationPortrait = 1,
    UIInterfaceOrientationPortraitUpsideDown = 2,
    UIInterfaceOrientationLandscapeLeft = 4,
    UIInterfaceOrientationLandscapeRight = 3,
};

// Asked, each time the columns are laid out, whether the primary column hides.
class UISplitViewControllerDelegate {
public:
    virtual ~UISplitViewControllerDelegate() = default;
    // By default the primary column hides in portrait and shows in landscape.
    virtual bool shouldHideViewController(const std::shared_ptr<UISplitViewController>& splitViewController,
                                          const std::shared_ptr<UIViewController>& viewController,
                                          UIInterfaceOrientation orientation) {
        (void)splitViewController;
        (void)viewController;
        return orientation == UIInterfaceOrientationPortrait || orientation == UIInterfaceOrientationPortraitUpsideDown;
    }
};

// Two screens side by side: the primary column on the left, at most
// maximumPrimaryColumnWidth wide, and the secondary taking the rest. The view
// is portrait when it is taller than wide.
class UISplitViewController : public UIViewController {
public:
    static constexpr CGFloat kDefaultPrimaryColumnWidth = 320;

    // The primary then the secondary; a third and later are ignored.
    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return columns_; }
    void setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers);

    CGFloat maximumPrimaryColumnWidth() const { return maximumPrimaryColumnWidth_; }
    void setMaximumPrimaryColumnWidth(CGFloat width);
    // The width the primary column has now (0 while hidden).
    CGFloat primaryColumnWidth();

    std::shared_ptr<UISplitViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UISplitViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    void loadView() override;

private:
    void layout();
    bool primaryHidden();

    std::vector<std::shared_ptr<UIViewController>> columns_;
    CGFloat maximumPrimaryColumnWidth_ = kDefaultPrimaryColumnWidth;
    std::weak_ptr<UISplitViewControllerDelegate> delegate_;
};
