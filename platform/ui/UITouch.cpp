/*
 * Keeps a touch's place in its window and converts it on request, returning it unconverted without
 * a view or window.
 */
#include "platform/ui/UITouch.h"

#include "platform/ui/UIWindow.h"

UITouch::UITouch(std::shared_ptr<UIView> view, std::shared_ptr<UIWindow> window, CGPoint location, int tapCount)
    : view_(std::move(view)), window_(std::move(window)), location_(location), tapCount_(tapCount) {}

CGPoint UITouch::locationInView(const std::shared_ptr<UIView>& view) const {
    if (!view || !window_) return location_;
    return view->convertPoint_fromView(location_, window_);
}
