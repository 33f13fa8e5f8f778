#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/UIViewController.h"

class UIPageViewController;

enum UIPageViewControllerTransitionStyle { UIPageViewControllerTransitionStylePageCurl, UIPageViewControllerTransitionStyleScroll };
enum UIPageViewControllerNavigationOrientation {
    UIPageViewControllerNavigationOrientationHorizontal,
    UIPageViewControllerNavigationOrientationVertical,
};
enum UIPageViewControllerNavigationDirection {
    UIPageViewControllerNavigationDirectionForward,
    UIPageViewControllerNavigationDirectionReverse,
};

// The pages before and after a page, asked when the user swipes.
class UIPageViewControllerDataSource {
public:
    virtual ~UIPageViewControllerDataSource() = default;
    virtual std::shared_ptr<UIViewController> viewControllerBeforeViewController(
        const std::shared_ptr<UIPageViewController>& pageViewController,
        const std::shared_ptr<UIViewController>& viewController) = 0;
    virtual std::shared_ptr<UIViewController> viewControllerAfterViewController(
        const std::shared_ptr<UIPageViewController>& pageViewController,
        const std::shared_ptr<UIViewController>& viewController) = 0;
};

// Shows one page (a child controller) at a time inside a scroll view that
// fills its view. Pages change when the code sets them; the swipe that would
// ask the data source is not simulated.
class UIPageViewController : public UIViewController {
public:
    UIPageViewController(UIPageViewControllerTransitionStyle style, UIPageViewControllerNavigationOrientation orientation)
        : transitionStyle_(style), orientation_(orientation) {}

    UIPageViewControllerTransitionStyle transitionStyle() const { return transitionStyle_; }
    UIPageViewControllerNavigationOrientation navigationOrientation() const { return orientation_; }
    std::shared_ptr<UIPageViewControllerDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<UIPageViewControllerDataSource> dataSource) { dataSource_ = std::move(dataSource); }

    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return pages_; }
    // The first controller becomes the shown page (its appearance calls run);
    // the completion runs on a later turn of the main run loop.
    void setViewControllers(const std::vector<std::shared_ptr<UIViewController>>& controllers,
                            UIPageViewControllerNavigationDirection direction, bool animated,
                            std::function<void(bool)> completion);

    void loadView() override;

private:
    UIPageViewControllerTransitionStyle transitionStyle_;
    UIPageViewControllerNavigationOrientation orientation_;
    std::weak_ptr<UIPageViewControllerDataSource> dataSource_;
    std::vector<std::shared_ptr<UIViewController>> pages_;
    std::shared_ptr<UIView> scrollView_;
};
