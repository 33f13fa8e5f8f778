#pragma once
#include <memory>

#include "platform/ui/UIGeometry.h"

class UIView;
class UIWindow;

// One finger on the screen: the view it landed on and where, in its window.
class UITouch {
public:
    UITouch(std::shared_ptr<UIView> view, std::shared_ptr<UIWindow> window, CGPoint location, int tapCount);

    // The view the touch landed on (the hit-tested view).
    const std::shared_ptr<UIView>& view() const { return view_; }
    const std::shared_ptr<UIWindow>& window() const { return window_; }
    // In `view`'s coordinates; a null view means the window's.
    CGPoint locationInView(const std::shared_ptr<UIView>& view) const;
    int tapCount() const { return tapCount_; }

private:
    std::shared_ptr<UIView> view_;
    std::shared_ptr<UIWindow> window_;
    CGPoint location_;  // in the window
    int tapCount_;
};
