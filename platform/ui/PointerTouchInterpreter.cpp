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

namespace {
CGPoint between(CGPoint from, CGPoint to) { return CGPointMake(to.x - from.x, to.y - from.y); }
}  // namespace

void PointerTouchInterpreter::began(CGPoint point) {
    start_ = point;
    last_ = point;
    dragging_ = false;
    drag_.reset();
}

void PointerTouchInterpreter::startDragging() {
    dragging_ = true;
    auto hit = UIApplication::sharedApplication().hitTest(*start_);
    if (!hit) return;
    if (auto scrollView = enclosingScrollView(hit)) {
        drag_ = UITouchDriver::beginDraggingScrollView(scrollView);
        return;
    }
    auto window = hit->window();
    if (!window) return;
    // A window's frame is in screen coordinates.
    drag_ = UITouchDriver::beginPan(window, CGPointMake(start_->x - window->frame().origin.x,
                                                        start_->y - window->frame().origin.y));
}

void PointerTouchInterpreter::moved(CGPoint point) {
    if (!start_) return;
    last_ = point;
    const CGPoint translation = between(*start_, point);
    if (!dragging_ && std::hypot(translation.x, translation.y) > kTapSlop) startDragging();
    if (drag_) drag_->move(translation);
}

void PointerTouchInterpreter::cancelled() {
    if (drag_) drag_->end(between(*start_, last_));
    drag_.reset();
    start_.reset();
}

void PointerTouchInterpreter::ended(CGPoint point) {
    if (!start_) return;
    const CGPoint start = *start_;
    const CGPoint translation = between(start, point);
    if (!dragging_ && std::hypot(translation.x, translation.y) <= kTapSlop) {
        start_.reset();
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
    // Let go far away with no move reported in between: the drag starts and ends here.
    if (!dragging_) startDragging();
    auto drag = std::move(drag_);
    start_.reset();
    if (drag) {
        drag->end(translation);
        return;
    }
    auto hit = UIApplication::sharedApplication().hitTest(start);
    auto window = hit ? hit->window() : nullptr;
    if (!window) return;
    const CGPoint inWindow = CGPointMake(start.x - window->frame().origin.x, start.y - window->frame().origin.y);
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
