#include "platform/ui/UITouchDriver.h"

#include <algorithm>
#include <functional>

#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILongPressGestureRecognizer.h"
#include "platform/ui/UIPanGestureRecognizer.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UIWindow.h"

namespace {
// The hit view and its superviews, nearest first.
std::vector<std::shared_ptr<UIView>> chainFrom(const std::shared_ptr<UIView>& hit) {
    std::vector<std::shared_ptr<UIView>> chain;
    for (auto v = hit; v; v = v->superview()) chain.push_back(v);
    return chain;
}

// The first recogniser on the chain, nearest first, for which `wants` holds
// and whose delegate takes the touch.
template <class Recognizer>
std::shared_ptr<Recognizer> firstTaker(const std::vector<std::shared_ptr<UIView>>& chain,
                                       const std::shared_ptr<UITouch>& touch,
                                       const std::function<bool(Recognizer&)>& wants) {
    for (const auto& view : chain) {
        auto recognizers = view->gestureRecognizers();
        for (const auto& r : recognizers) {
            auto typed = std::dynamic_pointer_cast<Recognizer>(r);
            if (typed && typed->isEnabled() && wants(*typed) && typed->accepts(touch)) return typed;
        }
    }
    return nullptr;
}

struct Landing {
    std::shared_ptr<UIView> hit;
    std::shared_ptr<UITouch> touch;
    std::vector<std::shared_ptr<UIView>> chain;
};

Landing land(const std::shared_ptr<UIWindow>& window, CGPoint point, int taps) {
    Landing landing;
    if (!window) return landing;
    landing.hit = window->hitTest(point);
    if (!landing.hit) return landing;
    landing.touch = std::make_shared<UITouch>(landing.hit, window, point, taps);
    landing.chain = chainFrom(landing.hit);
    return landing;
}
}  // namespace

std::shared_ptr<UIView> UITouchDriver::tap(const std::shared_ptr<UIWindow>& window, CGPoint point, int taps) {
    if (taps < 1) return nullptr;
    Landing landing = land(window, point, taps);
    if (!landing.hit) return nullptr;

    auto control = std::dynamic_pointer_cast<UIControl>(landing.hit);
    bool controlTakes = control && control->isEnabled();
    // An enabled control keeps the tap from its superviews' recognisers.
    std::vector<std::shared_ptr<UIView>> offered = controlTakes ? std::vector{landing.hit} : landing.chain;
    auto recognizer = firstTaker<UITapGestureRecognizer>(
        offered, landing.touch, [taps](UITapGestureRecognizer& r) { return r.recognizesTaps(taps); });
    if (recognizer) {
        recognizer->fire(UIGestureRecognizerStateRecognized, landing.touch);
        recognizer->reset();
        if (recognizer->cancelsTouchesInView() || !controlTakes) return landing.hit;
    }
    if (controlTakes) {
        for (int i = 0; i < taps; ++i) {
            control->setHighlighted(true);
            control->sendActionsForControlEvents(i == 0 ? UIControlEventTouchDown : UIControlEventTouchDownRepeat);
            control->setHighlighted(false);
            control->sendActionsForControlEvents(UIControlEventTouchUpInside);
        }
    }
    return landing.hit;
}

std::shared_ptr<UIView> UITouchDriver::tapView(const std::shared_ptr<UIView>& view, int taps) {
    if (!view) return nullptr;
    auto window = view->window();
    if (!window) return nullptr;
    CGRect b = view->bounds();
    CGPoint middle = view->convertPoint(CGPointMake(CGRectGetMidX(b), CGRectGetMidY(b)), window);
    return tap(window, middle, taps);
}

std::shared_ptr<UIView> UITouchDriver::tapScreen(CGPoint point, int taps) {
    for (const auto& window : UIApplication::sharedApplication().windowsFrontToBack()) {
        CGPoint local = window->convertPoint_fromWindow(point, nullptr);
        if (window->hitTest(local)) return tap(window, local, taps);
    }
    return nullptr;
}

bool UITouchDriver::pan(const std::shared_ptr<UIWindow>& window, CGPoint point, CGPoint translation) {
    Landing landing = land(window, point, 0);
    if (!landing.hit) return false;
    auto recognizer =
        firstTaker<UIPanGestureRecognizer>(landing.chain, landing.touch, [](UIPanGestureRecognizer&) { return true; });
    if (!recognizer) return false;
    auto end = std::make_shared<UITouch>(landing.hit, window,
                                         CGPointMake(point.x + translation.x, point.y + translation.y), 0);
    recognizer->setTranslation(CGPointZero, nullptr);
    recognizer->fire(UIGestureRecognizerStateBegan, landing.touch);
    recognizer->setTranslation(translation, nullptr);
    recognizer->fire(UIGestureRecognizerStateChanged, end);
    recognizer->fire(UIGestureRecognizerStateEnded, end);
    recognizer->reset();
    return true;
}

bool UITouchDriver::swipe(const std::shared_ptr<UIWindow>& window, CGPoint point,
                          UISwipeGestureRecognizerDirection direction) {
    Landing landing = land(window, point, 0);
    if (!landing.hit) return false;
    auto recognizer = firstTaker<UISwipeGestureRecognizer>(
        landing.chain, landing.touch,
        [direction](UISwipeGestureRecognizer& r) { return (r.direction() & direction) != 0; });
    if (!recognizer) return false;
    recognizer->fire(UIGestureRecognizerStateRecognized, landing.touch);
    recognizer->reset();
    return true;
}

bool UITouchDriver::longPress(const std::shared_ptr<UIWindow>& window, CGPoint point, double seconds) {
    Landing landing = land(window, point, 0);
    if (!landing.hit) return false;
    auto recognizer = firstTaker<UILongPressGestureRecognizer>(
        landing.chain, landing.touch,
        [seconds](UILongPressGestureRecognizer& r) { return seconds >= r.minimumPressDuration(); });
    if (!recognizer) return false;
    recognizer->fire(UIGestureRecognizerStateBegan, landing.touch);
    recognizer->fire(UIGestureRecognizerStateEnded, landing.touch);
    recognizer->reset();
    return true;
}

bool UITouchDriver::tapTab(const std::shared_ptr<UITabBarController>& tabBarController, std::size_t index) {
    if (!tabBarController || index >= tabBarController->viewControllers().size()) return false;
    auto controller = tabBarController->viewControllers()[index];
    if (!controller->tabBarItem()->isEnabled()) return false;
    auto delegate = tabBarController->delegate();
    if (delegate && !delegate->shouldSelectViewController(tabBarController, controller)) return false;
    tabBarController->setSelectedIndex(index);
    if (delegate) delegate->didSelectViewController(tabBarController, controller);
    return true;
}

bool UITouchDriver::tapAlertAction(const std::shared_ptr<UIAlertController>& alert, const std::string& title) {
    if (!alert) return false;
    const auto& actions = alert->actions();
    auto it = std::find_if(actions.begin(), actions.end(),
                           [&](const auto& a) { return a->title() == title && a->isEnabled(); });
    if (it == actions.end()) return false;
    auto action = *it;
    alert->dismissViewControllerAnimated(true, [action] {
        if (action->handler()) action->handler()(action);
    });
    return true;
}

bool UITouchDriver::tapBarButtonItem(const std::shared_ptr<UIBarButtonItem>& item) {
    if (!item || !item->isEnabled() || !item->action()) return false;
    item->action()();
    return true;
}
