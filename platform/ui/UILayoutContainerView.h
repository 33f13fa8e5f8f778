#pragma once
#include <functional>

#include "platform/ui/UIView.h"

// The view of a container controller: lays its content out through the
// controller whenever it is laid out.
class UILayoutContainerView : public UIView {
public:
    UILayoutContainerView(CGRect frame, std::function<void()> layout) : UIView(frame), layout_(std::move(layout)) {}
    void layoutSubviews() override {
        if (layout_) layout_();
    }

private:
    std::function<void()> layout_;
};
