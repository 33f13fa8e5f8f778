#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIResponder.h"
#include "platform/ui/UITabBarItem.h"
#include "platform/ui/UIView.h"

class UINavigationController;
class UITabBarController;
class UIWindow;

enum UIModalPresentationStyle {
    UIModalPresentationAutomatic = -2,
    UIModalPresentationNone = -1,
    UIModalPresentationFullScreen = 0,
    UIModalPresentationPageSheet = 1,
    UIModalPresentationFormSheet = 2,
    UIModalPresentationCurrentContext = 3,
    UIModalPresentationCustom = 4,
    UIModalPresentationOverFullScreen = 5,
    UIModalPresentationOverCurrentContext = 6,
    UIModalPresentationPopover = 7,
};

enum UIModalTransitionStyle {
    UIModalTransitionStyleCoverVertical = 0,
    UIModalTransitionStyleFlipHorizontal = 1,
    UIModalTransitionStyleCrossDissolve = 2,
    UIModalTransitionStylePartialCurl = 3,
};

enum UIStatusBarStyle {
    UIStatusBarStyleDefault = 0,
    UIStatusBarStyleLightContent = 1,
    UIStatusBarStyleDarkContent = 3,
};

using UIRectEdge = unsigned long;
inline constexpr UIRectEdge UIRectEdgeNone = 0;
inline constexpr UIRectEdge UIRectEdgeTop = 1UL << 0;
inline constexpr UIRectEdge UIRectEdgeLeft = 1UL << 1;
inline constexpr UIRectEdge UIRectEdgeBottom = 1UL << 2;
inline constexpr UIRectEdge UIRectEdgeRight = 1UL << 3;
inline constexpr UIRectEdge UIRectEdgeAll = 15;

// A screen: it owns a view (made on first use through loadView, then
// viewDidLoad), hears when that view comes on screen or leaves it, contains
// child controllers and presents other controllers over itself.
//
// Appearance follows the view: viewWillAppear/viewDidAppear when the view
// enters a window, viewWillDisappear/viewDidDisappear when it leaves one or is
// covered by a full-screen presentation. Containers run them in the platform's
// order: the outgoing screen's "will disappear", the incoming screen's "will
// appear", then (after the transition, on the main run loop) the outgoing
// "did disappear" and the incoming "did appear". A transition takes
// kTransitionDuration when animated and ends on the next turn when not.
//
// Made with std::make_shared (subclasses too).
class UIViewController : public UIResponder {
public:
    static constexpr double kTransitionDuration = 0.3;

    UIViewController();
    ~UIViewController() override;

    std::shared_ptr<UIViewController> shared_from_this();
    std::weak_ptr<UIViewController> weak_from_this();

    // --- View ------------------------------------------------------------------
    // Loads the view when it is not loaded yet.
    const std::shared_ptr<UIView>& view();
    std::shared_ptr<UIView> viewIfLoaded() const { return view_; }
    // The controller whose view `view` is, or nullptr.
    static std::shared_ptr<UIViewController> owningController(const UIView& view) { return view.viewController_.lock(); }
    bool isViewLoaded() const { return view_ != nullptr; }
    void loadViewIfNeeded() { view(); }
    // Makes the view: a plain view with the main screen's bounds. Overrides call setView.
    virtual void loadView();
    void setView(std::shared_ptr<UIView> view);
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }
    // A container's manual appearance calls; a call that does not change the
    // controller's appearance (appearing twice) does nothing.
    void beginAppearanceTransition(bool isAppearing, bool animated);
    void endAppearanceTransition();

    // --- Title and bars ----------------------------------------------------------
    const std::string& title() const { return title_; }
    // Also titles the navigation item and the tab bar item.
    void setTitle(std::string title);
    const std::shared_ptr<UINavigationItem>& navigationItem();
    const std::shared_ptr<UITabBarItem>& tabBarItem();
    void setTabBarItem(std::shared_ptr<UITabBarItem> item) { tabBarItem_ = std::move(item); }
    // The nearest navigation / tab bar controller among the ancestors (children
    // of a presented controller look through the presentation too).
    std::shared_ptr<UINavigationController> navigationController() const;
    std::shared_ptr<UITabBarController> tabBarController() const;

    // --- Containment -----------------------------------------------------------------
    std::shared_ptr<UIViewController> parentViewController() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<UIViewController>>& childViewControllers() const { return children_; }
    // Calls child->willMoveToParentViewController(this); the container calls
    // didMoveToParentViewController once the child's view is in place.
    void addChildViewController(const std::shared_ptr<UIViewController>& child);
    // Calls didMoveToParentViewController(nullptr) once out.
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(const std::shared_ptr<UIViewController>& parent) { (void)parent; }
    virtual void didMoveToParentViewController(const std::shared_ptr<UIViewController>& parent) { (void)parent; }

    // --- Presentation ------------------------------------------------------------------
    // Shows `controller` over this one, its view filling this view's window;
    // a full-screen presentation also takes the presenter's screen out of the
    // window once the transition ends (so it disappears). The completion runs
    // after the transition. Ignored, with a log line and no completion, when
    // this controller already presents one, its view is not in a window, or
    // `controller` is already presented or contained.
    void presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
                               std::function<void()> completion);
    // On a presenter: dismisses what it presents (and everything above that).
    // On a presented controller: dismisses itself. A child passes the request to
    // its parent. The completion runs after the transition (on the next turn
    // when there is nothing to dismiss).
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion);
    // Its own, else its parent's.
    std::shared_ptr<UIViewController> presentedViewController() const;
    std::shared_ptr<UIViewController> presentingViewController() const;

    // Automatic (a sheet) by default. A full-screen presentation covers the
    // presenter, which disappears; the other styles leave it on screen underneath.
    UIModalPresentationStyle modalPresentationStyle() const { return modalPresentationStyle_; }
    void setModalPresentationStyle(UIModalPresentationStyle style) { modalPresentationStyle_ = style; }
    UIModalTransitionStyle modalTransitionStyle() const { return modalTransitionStyle_; }
    void setModalTransitionStyle(UIModalTransitionStyle style) { modalTransitionStyle_ = style; }
    // The user cannot swipe it away (there is no swipe here; kept for the screens).
    bool isModalInPresentation() const { return modalInPresentation_; }
    void setModalInPresentation(bool modal) { modalInPresentation_ = modal; }

    virtual UIStatusBarStyle preferredStatusBarStyle() const { return UIStatusBarStyleDefault; }
    void setNeedsStatusBarAppearanceUpdate() {}
    UIRectEdge edgesForExtendedLayout() const { return edgesForExtendedLayout_; }
    void setEdgesForExtendedLayout(UIRectEdge edges) { edgesForExtendedLayout_ = edges; }

    std::shared_ptr<UIResponder> nextResponder() const override;

protected:
    // Controllers whose views lie in `view`'s subtree, parents first.
    static std::vector<std::shared_ptr<UIViewController>> controllersIn(UIView& view);
    // Swaps `from`'s view for `to`'s view inside `container` (placed below
    // `below` when given, else on top, sized to the container) with the
    // appearance calls when the container is on screen. With `immediate` the
    // "did" calls come before this returns; otherwise after the transition.
    static void transitionChildViews(UIView& container, const std::shared_ptr<UIViewController>& from,
                                     const std::shared_ptr<UIViewController>& to, const std::shared_ptr<UIView>& below,
                                     bool animated, bool immediate);

private:
    friend class UIViewWindowMove;
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    // The view-driven calls: starts appearing (disappearing) only from the
    // settled opposite state; returns whether it started.
    bool beginAppearanceIfNeeded(bool appearing);
    static void endAll(const std::vector<std::shared_ptr<UIViewController>>& controllers);

    std::shared_ptr<UIView> view_;
    std::string title_;
    std::shared_ptr<UINavigationItem> navigationItem_;
    std::shared_ptr<UITabBarItem> tabBarItem_;
    std::weak_ptr<UIViewController> parent_;
    std::vector<std::shared_ptr<UIViewController>> children_;
    Appearance appearance_ = Appearance::Disappeared;
    bool appearanceAnimated_ = false;

    std::shared_ptr<UIViewController> presented_;
    std::weak_ptr<UIViewController> presenting_;
    std::weak_ptr<UIWindow> presentationWindow_;
    std::shared_ptr<UIView> coveredView_;  // the presenter's screen, out while covered
    long coveredIndex_ = 0;
    bool dismissing_ = false;

    UIModalPresentationStyle modalPresentationStyle_ = UIModalPresentationAutomatic;
    UIModalTransitionStyle modalTransitionStyle_ = UIModalTransitionStyleCoverVertical;
    bool modalInPresentation_ = false;
    UIRectEdge edgesForExtendedLayout_ = UIRectEdgeAll;
};
