#include "platform/ui/PointerTouchInterpreter.h"

#include <cmath>

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIPinchGestureRecognizer.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/ui/UIWindow.h"

namespace {
CGPoint between(CGPoint from, CGPoint to) { return CGPointMake(to.x - from.x, to.y - from.y); }

// The point on the screen in `view`'s bounds (a window's frame is in screen coordinates).
CGPoint inView(const std::shared_ptr<UIView>& view, CGPoint point) {
    auto window = view->window();
    if (!window) return point;
    return view->convertPoint_fromView(
        CGPointMake(point.x - window->frame().origin.x, point.y - window->frame().origin.y), window);
}

// A tap into an input starts editing it with the caret at the end of its
// text, where its delegate may have put a prefix to type after; a tap into
// the input being edited puts the caret where it was clicked.
template <class Input>
void tapInto(const std::shared_ptr<Input>& input, CGPoint point, const std::shared_ptr<UIResponder>& editedBefore) {
    // The tap itself may have begun the editing (a row's action): that is no caret's click either.
    if (!input->isFirstResponder() || input != editedBefore) {
        UITextInputDriver::beginEditing(input);
        return;
    }
    // The tap itself may have taken the input away (a row's action).
    if (input->window()) UITextInputDriver::placeCaret(input, inView(input, point));
}

template <class Recognizer>
bool hasEnabled(const UIView& view) {
    for (const auto& recognizer : view.gestureRecognizers())
        if (std::dynamic_pointer_cast<Recognizer>(recognizer) && recognizer->isEnabled()) return true;
    return false;
}
}  // namespace

void PointerTouchInterpreter::began(CGPoint point) {
    start_ = point;
    last_ = point;
    dragging_ = false;
    drag_.reset();
}

void PointerTouchInterpreter::startDragging(CGPoint translation) {
    dragging_ = true;
    auto hit = UIApplication::sharedApplication().hitTest(*start_);
    auto window = hit ? hit->window() : nullptr;
    if (!window) return;
    // A window's frame is in screen coordinates.
    drag_ = UITouchDriver::beginDrag(
        window, CGPointMake(start_->x - window->frame().origin.x, start_->y - window->frame().origin.y), translation);
}

void PointerTouchInterpreter::moved(CGPoint point) {
    if (!start_) return;
    last_ = point;
    const CGPoint translation = between(*start_, point);
    if (!dragging_ && std::hypot(translation.x, translation.y) > kTapSlop) startDragging(translation);
    if (drag_) drag_->move(translation);
}

void PointerTouchInterpreter::cancelled() {
    if (drag_) drag_->end(between(*start_, last_));
    drag_.reset();
    start_.reset();
}

void PointerTouchInterpreter::ended(CGPoint point, int clicks) {
    if (!start_) return;
    const CGPoint start = *start_;
    const CGPoint translation = between(start, point);
    if (!dragging_ && std::hypot(translation.x, translation.y) <= kTapSlop) {
        start_.reset();
        // The first click of the pair was a tap already.
        if (clicks == 2 && doubleTap(start)) return;
        // A tap into a text input starts editing it, as the keyboard coming
        // up does, or places its caret.
        const auto editedBefore = UIResponder::currentFirstResponder();
        for (auto view = UITouchDriver::tapScreen(start); view; view = view->superview()) {
            if (auto field = std::dynamic_pointer_cast<UITextField>(view)) {
                tapInto(field, start, editedBefore);
                break;
            }
            if (auto textView = std::dynamic_pointer_cast<UITextView>(view)) {
                tapInto(textView, start, editedBefore);
                break;
            }
        }
        return;
    }
    // Let go far away with no move reported in between: the drag starts and ends here.
    if (!dragging_) startDragging(translation);
    auto drag = std::move(drag_);
    start_.reset();
    if (drag) drag->end(translation);
}

bool PointerTouchInterpreter::doubleTap(CGPoint point) {
    auto hit = UIApplication::sharedApplication().hitTest(point);
    for (auto view = hit; view; view = view->superview()) {
        if (auto control = std::dynamic_pointer_cast<UIControl>(view); control && control->isEnabled()) return false;
        for (const auto& recognizer : view->gestureRecognizers()) {
            auto taps = std::dynamic_pointer_cast<UITapGestureRecognizer>(recognizer);
            if (taps && taps->isEnabled() && taps->numberOfTapsRequired() == 2)
                return UITouchDriver::tapScreen(point, 2) != nullptr;
        }
    }
    return false;
}

bool PointerTouchInterpreter::zoomWheel(const std::shared_ptr<UIView>& hit, CGPoint inWindow, CGFloat notches) {
    auto window = hit->window();
    const CGFloat scale = std::pow(kWheelZoom, notches);
    for (auto view = hit; view; view = view->superview()) {
        if (hasEnabled<UIPinchGestureRecognizer>(*view)) return UITouchDriver::pinchAt(window, inWindow, scale);
        auto scrollView = std::dynamic_pointer_cast<UIScrollView>(view);
        if (scrollView && scrollView->maximumZoomScale() > scrollView->minimumZoomScale())
            return UITouchDriver::pinch(scrollView, scale, scrollView->convertPoint_fromView(inWindow, window));
    }
    return false;
}

bool PointerTouchInterpreter::wheel(CGPoint point, CGFloat notchesX, CGFloat notchesY, bool zoom) {
    auto hit = UIApplication::sharedApplication().hitTest(point);
    auto window = hit ? hit->window() : nullptr;
    if (!window) return false;
    const CGPoint inWindow = CGPointMake(point.x - window->frame().origin.x, point.y - window->frame().origin.y);
    if (zoom) return zoomWheel(hit, inWindow, notchesY);
    for (auto view = hit; view; view = view->superview()) {
        if (auto control = std::dynamic_pointer_cast<UIControl>(view); control && control->isEnabled())
            if (auto changed = control->wheelTurned(control->convertPoint_fromView(inWindow, window), notchesY))
                return *changed;
        // Up zooms in, as fingers moving apart.
        if (hasEnabled<UIPinchGestureRecognizer>(*view))
            return UITouchDriver::pinchAt(window, inWindow, std::pow(kWheelZoom, notchesY));
        auto scrollView = std::dynamic_pointer_cast<UIScrollView>(view);
        if (scrollView && scrollView->isScrollEnabled()) {
            // Wheel up shows what lies above: the content moves down, as a finger dragging down.
            return UITouchDriver::dragScrollView(scrollView,
                                                 CGPointMake(-notchesX * kWheelStep, notchesY * kWheelStep));
        }
    }
    return false;
}
