#include "platform/ui/PointerTouchInterpreter.h"

#include <cmath>

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/ui/UIWindow.h"

std::shared_ptr<UIScrollView> enclosingScrollView(std::shared_ptr<UIView> view) {
    for (; view; view = view->superview()) {
        auto scrollView = std::dynamic_pointer_cast<UIScrollView>(view);
        if (scrollView && scrollView->isScrollEnabled()) return scrollView;
    }
    return nullptr;
}

void PointerTouchInterpreter::began(CGPoint point) {
    start_ = point;
    last_ = point;
}

void PointerTouchInterpreter::moved(CGPoint point) {
    if (start_) last_ = point;
}

void PointerTouchInterpreter::ended(CGPoint point) {
    if (!start_) return;
    const CGPoint start = *start_;
    start_.reset();
    const CGPoint translation = CGPointMake(point.x - start.x, point.y - start.y);
    if (std::hypot(translation.x, translation.y) <= kTapSlop) {
        // A tap into a text input starts editing it, as the keyboard coming up does.
        for (auto view = UITouchDriver::tapScreen(start); view; view = view->superview()) {
            if (auto field = std::dynamic_pointer_cast<UITextField>(view)) {
                if (!field->isFirstResponder()) UITextInputDriver::beginEditing(field);
                break;
            }
            if (auto textView = std::dynamic_pointer_cast<UITextView>(view)) {
                if (!textView->isFirstResponder()) UITextInputDriver::beginEditing(textView);
                break;
            }
        }
        return;
    }
    auto hit = UIApplication::sharedApplication().hitTest(start);
    if (!hit) return;
    if (auto scrollView = enclosingScrollView(hit)) {
        UITouchDriver::dragScrollView(scrollView, translation);
        return;
    }
    auto window = hit->window();
    if (!window) return;
    // A window's frame is in screen coordinates.
    const CGPoint inWindow = CGPointMake(start.x - window->frame().origin.x, start.y - window->frame().origin.y);
    if (UITouchDriver::pan(window, inWindow, translation)) return;
    const bool horizontal = std::fabs(translation.x) >= std::fabs(translation.y);
    const auto direction = horizontal ? (translation.x > 0 ? UISwipeGestureRecognizerDirectionRight
                                                           : UISwipeGestureRecognizerDirectionLeft)
                                      : (translation.y > 0 ? UISwipeGestureRecognizerDirectionDown
                                                           : UISwipeGestureRecognizerDirectionUp);
    UITouchDriver::swipe(window, inWindow, direction);
}

bool PointerTouchInterpreter::wheel(CGPoint point, CGFloat notchesX, CGFloat notchesY) {
    auto scrollView = enclosingScrollView(UIApplication::sharedApplication().hitTest(point));
    if (!scrollView) return false;
    // Wheel up shows what lies above: the content moves down, as a finger dragging down.
    return UITouchDriver::dragScrollView(scrollView, CGPointMake(-notchesX * kWheelStep, notchesY * kWheelStep));
}
