#pragma once
#include <memory>

#include "platform/ui/UIView.h"

// The widget package's activity indicator: an animation of a numbered kind,
// in a tint, at a size. Data only; nothing here draws the kinds apart.
class ActivityIndicatorWidget : public UIView {
public:
    ActivityIndicatorWidget(long type, std::shared_ptr<UIColor> tint, CGFloat size);

    long type() const { return type_; }
    CGFloat size() const { return size_; }
    void startAnimating() { animating_ = true; }
    void stopAnimating() { animating_ = false; }
    bool isAnimating() const { return animating_; }

private:
    long type_;
    CGFloat size_;
    bool animating_ = false;
};
