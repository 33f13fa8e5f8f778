/*
 * Implements view controllers: loading the view on first use, appearance callbacks, parent and
 * child links, and modal presentation. Child transitions, presentations and dismissals share one
 * pattern: beginAppearanceTransition on the controllers that leave and arrive, then
 * endAppearanceTransition on the same lists, usually later from the main run loop. The lists come
 * from walking the view tree for views that have a controller. A parent owns its children and a
 * presenter owns what it presents; the links back are weak, but the closure posted for a
 * transition holds its controllers until it has run.
 */
#include "platform/ui/UIViewController.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UIWindow.h"

namespace {
void warn(const std::string& line) { SystemLog::write("Warning: " + line); }

std::string nameOf(const UIViewController& controller) {
    const char* mangled = typeid(controller).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. When
    // demangling fails the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

// The direct subview of `window` that holds `view` (the screen it belongs to).
std::shared_ptr<UIView> screenOf(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIWindow>& window) {
    // Climbs until the parent is the window: for window > A > B > view it returns A. A view
    // outside the window runs out of superviews and gives null.
    std::shared_ptr<UIView> v = view;
    while (v) {
        auto parent = v->superview();
        if (parent == window) return v;
        v = parent;
    }
    return nullptr;
}

long indexIn(const UIView& parent, const std::shared_ptr<UIView>& view) {
    const auto& subviews = parent.subviews();
    auto it = std::find(subviews.begin(), subviews.end(), view);
    return it == subviews.end() ? -1 : static_cast<long>(it - subviews.begin());
}
}  // namespace

UIViewController::UIViewController() = default;

UIViewController::~UIViewController() {
    if (view_) view_->viewController_.reset();
}

std::shared_ptr<UIViewController> UIViewController::shared_from_this() {
    return std::static_pointer_cast<UIViewController>(UIResponder::shared_from_this());
}

std::weak_ptr<UIViewController> UIViewController::weak_from_this() {
    // Gives an empty pointer, instead of throwing, when no shared_ptr owns the controller.
    if (auto self = UIResponder::weak_from_this().lock()) return std::static_pointer_cast<UIViewController>(self);
    return {};
}

// --- View ----------------------------------------------------------------------

const std::shared_ptr<UIView>& UIViewController::view() {
    // view_ is set before viewDidLoad runs, so viewDidLoad may call view() without loading again.
    // An override of loadView must use setView, not view(), which would find view_ still null and
    // call loadView once more. If the override sets no view, a plain one of the screen's size is
    // used.
    if (!view_) {
        loadView();
        if (!view_) setView(std::make_shared<UIView>(UIScreen::mainScreen().bounds()));
        viewDidLoad();
    }
    return view_;
}

void UIViewController::loadView() { setView(std::make_shared<UIView>(UIScreen::mainScreen().bounds())); }

void UIViewController::setView(std::shared_ptr<UIView> view) {
    if (view_ == view) return;
    // The old view loses its link before the new one gets it, so controllersIn finds this
    // controller through its current view only.
    if (view_) view_->viewController_.reset();
    view_ = std::move(view);
    if (view_) view_->viewController_ = weak_from_this();
}

void UIViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
    if (isAppearing) {
        // A repeated begin in the same direction is ignored, so overlapping transitions do not
        // repeat the callback. The opposite direction is accepted midway: Appearing followed by a
        // begin with false becomes Disappearing, and viewDidAppear is then never called for that
        // appearance.
        if (appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared) return;
        appearance_ = Appearance::Appearing;
        // Kept for endAppearanceTransition, which takes no argument but passes the flag on to the
        // closing callback.
        appearanceAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappearing || appearance_ == Appearance::Disappeared) return;
        appearance_ = Appearance::Disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
}

void UIViewController::endAppearanceTransition() {
    if (appearance_ == Appearance::Appearing) {
        // The state changes before the callback, so a transition started inside viewDidAppear sees
        // a settled state. When no transition is under way the whole call does nothing.
        appearance_ = Appearance::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    }
}

bool UIViewController::beginAppearanceIfNeeded(bool appearing) {
    // Starts only from the settled opposite state: appearing needs Disappeared, disappearing needs
    // Appeared. A false result tells the caller that this call began nothing that needs an end.
    if (appearance_ != (appearing ? Appearance::Disappeared : Appearance::Appeared)) return false;
    beginAppearanceTransition(appearing, false);
    return true;
}

void UIViewController::endAll(const std::vector<std::shared_ptr<UIViewController>>& controllers) {
    for (const auto& controller : controllers) controller->endAppearanceTransition();
}

std::vector<std::shared_ptr<UIViewController>> UIViewController::controllersIn(UIView& view) {
    std::vector<std::shared_ptr<UIViewController>> found;
    // Depth first with the view itself before its subviews, so an outer controller gets its
    // callbacks before the ones inside it. The list holds strong pointers and stays valid when the
    // view tree changes afterwards.
    std::function<void(UIView&)> walk = [&](UIView& v) {
        if (auto controller = v.viewController_.lock()) found.push_back(controller);
        for (const auto& sub : v.subviews()) walk(*sub);
    };
    walk(view);
    return found;
}

void UIViewController::transitionChildViews(UIView& container, const std::shared_ptr<UIViewController>& from,
                                            const std::shared_ptr<UIViewController>& to,
                                            const std::shared_ptr<UIView>& below, bool animated, bool immediate) {
    bool onScreen = container.window() != nullptr;
    // viewIfLoaded avoids loading a view just to remove it, while the arriving side uses view(),
    // which loads on demand.
    auto fromView = from ? from->viewIfLoaded() : nullptr;
    // A view that now sits in another superview is not this container's to remove.
    if (fromView && fromView->superview().get() != &container) fromView = nullptr;
    auto toView = to ? to->view() : nullptr;

    std::vector<std::shared_ptr<UIViewController>> leaving;
    std::vector<std::shared_ptr<UIViewController>> arriving;
    // The lists are made before the hierarchy changes: once toView is inserted, the superview test
    // below could no longer tell an arriving view from one that was already there.
    if (onScreen) {
        if (fromView) leaving = controllersIn(*fromView);
        if (toView && toView->superview().get() != &container) arriving = controllersIn(*toView);
        for (const auto& c : leaving) c->beginAppearanceTransition(false, animated);
        for (const auto& c : arriving) c->beginAppearanceTransition(true, animated);
    }
    if (fromView && fromView != toView) fromView->removeFromSuperview();
    if (toView) {
        // Uses the bounds because the child is placed in the container's own coordinates.
        toView->setFrame(container.bounds());
        // The new view goes just behind `below`, which stays in front of it; without such a
        // sibling it goes on top.
        if (below && below->superview().get() == &container)
            container.insertSubview_belowSubview(toView, below);
        else
            container.addSubview(toView);
    }
    // Off screen no appearance transition was begun, so there is none to end.
    if (!onScreen) return;
    if (immediate) {
        endAll(leaving);
        endAll(arriving);
        return;
    }
    // An unanimated change goes through the run loop too, with a delay of 0. A caller that needs
    // the closing callbacks before this method returns passes `immediate`.
    RunLoop::main().postAfter(animated ? kTransitionDuration : 0, [leaving, arriving] {
        endAll(leaving);
        endAll(arriving);
    });
}

// --- Title and bars -------------------------------------------------------------------

void UIViewController::setTitle(std::string title) {
    // title_ is assigned first because the two accessors below build a missing item from it.
    title_ = std::move(title);
    navigationItem()->setTitle(title_);
    tabBarItem()->setTitle(title_);
}

const std::shared_ptr<UINavigationItem>& UIViewController::navigationItem() {
    if (!navigationItem_) navigationItem_ = std::make_shared<UINavigationItem>(title_);
    return navigationItem_;
}

const std::shared_ptr<UITabBarItem>& UIViewController::tabBarItem() {
    if (!tabBarItem_) {
        tabBarItem_ = std::make_shared<UITabBarItem>();
        tabBarItem_->setTitle(title_);
    }
    return tabBarItem_;
}

std::shared_ptr<UINavigationController> UIViewController::navigationController() const {
    // Starts at the parent, so a navigation controller does not find itself; with several around
    // it, the nearest wins.
    for (auto c = parent_.lock(); c; c = c->parent_.lock())
        if (auto nav = std::dynamic_pointer_cast<UINavigationController>(c)) return nav;
    return nullptr;
}

std::shared_ptr<UITabBarController> UIViewController::tabBarController() const {
    for (auto c = parent_.lock(); c; c = c->parent_.lock())
        if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(c)) return tabs;
    return nullptr;
}

// --- Containment ---------------------------------------------------------------------------

void UIViewController::addChildViewController(const std::shared_ptr<UIViewController>& child) {
    if (!child || child.get() == this) return;
    // Adding the same child again would list it twice in children_.
    if (child->parent_.lock().get() == this) return;
    // A child has one parent at a time: it leaves the old one, and gets the null callback for
    // that, before the new parent is announced.
    child->removeFromParentViewController();
    child->willMoveToParentViewController(shared_from_this());
    children_.push_back(child);
    child->parent_ = weak_from_this();
}

void UIViewController::removeFromParentViewController() {
    auto parent = parent_.lock();
    if (!parent) return;
    // children_ may hold the last owning pointer to this object; `keep` holds it alive until the
    // callback below has returned.
    auto keep = shared_from_this();
    std::erase(parent->children_, keep);
    parent_.reset();
    didMoveToParentViewController(nullptr);
}

std::shared_ptr<UIResponder> UIViewController::nextResponder() const {
    // Reads view_ directly, so asking for the next responder does not load the view.
    if (view_) return view_->superview();
    return nullptr;
}

// --- Presentation ------------------------------------------------------------------------------

std::shared_ptr<UIViewController> UIViewController::presentedViewController() const {
    // A controller's own presentation comes first. Without one the question goes up the parents,
    // so a child reports what its container presents.
    if (presented_) return presented_;
    if (auto parent = parent_.lock()) return parent->presentedViewController();
    return nullptr;
}

std::shared_ptr<UIViewController> UIViewController::presentingViewController() const {
    if (auto presenting = presenting_.lock()) return presenting;
    if (auto parent = parent_.lock()) return parent->presentingViewController();
    return nullptr;
}

void UIViewController::presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
                                             std::function<void()> completion) {
    if (!controller) return;
    // A controller presents one other at a time. The refusals in this method return without
    // calling the completion.
    if (presented_) {
        warn("Attempt to present " + nameOf(*controller) + " on " + nameOf(*this) + " which is already presenting");
        return;
    }
    // A controller that already has a presenter or a parent is in use elsewhere and cannot be
    // presented as well.
    if (controller.get() == this || controller->presenting_.lock() || controller->parent_.lock()) {
        warn("Application tried to present an active controller " + nameOf(*controller));
        return;
    }
    // Reads view_ instead of view(), so a presenter whose view was never loaded is refused, not
    // loaded.
    auto window = view_ ? view_->window() : nullptr;
    if (!window) {
        warn("Attempt to present " + nameOf(*controller) + " on " + nameOf(*this) +
             " whose view is not in the window hierarchy");
        return;
    }

    auto self = shared_from_this();
    // The links are set before any callback runs, so viewDidLoad or viewWillDisappear already sees
    // the presentation, and a second present from inside them is refused.
    presented_ = controller;
    controller->presenting_ = self;
    controller->presentationWindow_ = window;
    controller->dismissing_ = false;

    std::shared_ptr<UIView> covered;
    // Only the full-screen style takes away what lies beneath; with other styles the controllers
    // below get no disappearance callbacks. The covered view is the window's direct subview, so
    // containers around the presenter go with it.
    if (controller->modalPresentationStyle_ == UIModalPresentationFullScreen) covered = screenOf(view_, window);
    std::vector<std::shared_ptr<UIViewController>> leaving;
    if (covered) leaving = controllersIn(*covered);
    auto incoming = controller->view();
    auto arriving = controllersIn(*incoming);
    for (const auto& c : leaving) c->beginAppearanceTransition(false, animated);
    for (const auto& c : arriving) c->beginAppearanceTransition(true, animated);
    incoming->setFrame(window->bounds());
    // Goes on top, while the covered screen stays in the window until the transition has ended.
    window->addSubview(incoming);

    RunLoop::main().postAfter(animated ? kTransitionDuration : 0, [self, controller, window, covered, leaving, arriving,
                                                                   completion = std::move(completion)] {
        // A dismissal may have started during the transition. It found no covered view to put
        // back, so the screen beneath must then stay where it is.
        bool stillPresented = controller->presenting_.lock() == self && !controller->dismissing_;
        if (stillPresented && covered && covered->superview() == window) {
            controller->coveredView_ = covered;
            // Taken before the removal, to restore the same depth later: with [covered, incoming]
            // in the window the index is 0, and inserting at 0 puts the screen behind incoming
            // again.
            controller->coveredIndex_ = indexIn(*window, covered);
            covered->removeFromSuperview();
        }
        endAll(leaving);
        endAll(arriving);
        if (completion) completion();
    });
}

void UIViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
    std::shared_ptr<UIViewController> presenter;
    std::shared_ptr<UIViewController> target;
    // The controller's own presentation is looked at first, then its presenter, then its parent.
    // If A presents B and B presents C, a call on A removes B and C, a call on B removes only C,
    // and a call on C removes C.
    if (presented_) {
        presenter = shared_from_this();
        target = presented_;
    } else if (auto presenting = presenting_.lock()) {
        presenter = presenting;
        target = shared_from_this();
    } else if (auto parent = parent_.lock()) {
        parent->dismissViewControllerAnimated(animated, std::move(completion));
        return;
    } else {
        // With nothing to dismiss the completion still runs, from the run loop and not inside this
        // call.
        if (completion) RunLoop::main().post(std::move(completion));
        return;
    }
    if (target->dismissing_) return;  // already on its way out
    target->dismissing_ = true;

    // Everything presented from the target up leaves together.
    std::vector<std::shared_ptr<UIViewController>> chain;
    // When A presents B and B presents C, a call on A gives the target B and the chain [B, C].
    for (auto c = target; c; c = c->presented_) chain.push_back(c);
    std::vector<std::shared_ptr<UIViewController>> leaving;
    for (const auto& member : chain)
        if (auto v = member->viewIfLoaded(); v && v->window())
            for (const auto& c : controllersIn(*v)) leaving.push_back(c);

    auto window = target->presentationWindow_.lock();
    // Only the screen that the target covered comes back; views covered further up the chain are
    // not put back.
    auto restored = std::move(target->coveredView_);
    target->coveredView_.reset();
    std::vector<std::shared_ptr<UIViewController>> arriving;
    if (restored && window) arriving = controllersIn(*restored);

    for (const auto& c : leaving) c->beginAppearanceTransition(false, animated);
    for (const auto& c : arriving) c->beginAppearanceTransition(true, animated);
    // Put back before the wait, at its stored index, so it is already in the window while the
    // dismissed views are still there.
    if (restored && window) window->insertSubview(restored, target->coveredIndex_);

    RunLoop::main().postAfter(animated ? kTransitionDuration : 0,
                              [presenter, target, chain, leaving, arriving, completion = std::move(completion)] {
                                  // Removes the views from the top of the chain down to the
                                  // target.
                                  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
                                      if (auto v = (*it)->viewIfLoaded()) v->removeFromSuperview();
                                  // The comparison leaves a different presentation alone, should
                                  // the presenter have one by now.
                                  if (presenter->presented_ == target) presenter->presented_.reset();
                                  for (const auto& member : chain) {
                                      // Cuts the owning links between the members so they can be
                                      // freed once this closure is gone. Clearing the presenter
                                      // also lets a member be shown again, since
                                      // presentViewController refuses a controller that still has
                                      // one.
                                      member->presented_.reset();
                                      member->presenting_.reset();
                                      member->presentationWindow_.reset();
                                      member->coveredView_.reset();
                                      member->dismissing_ = false;
                                  }
                                  endAll(leaving);
                                  endAll(arriving);
                                  // Runs last, when the links are cleared and the callbacks are
                                  // done, so it may present another controller from the same
                                  // presenter.
                                  if (completion) completion();
                              });
}
