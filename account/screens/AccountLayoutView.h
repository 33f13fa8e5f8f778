#pragma once
#include <functional>

#include "platform/ui/UIView.h"

// A plain view whose layout is done by its owner's function (the interface
// files of the account screens place their parts by hand).
class AccountLayoutView : public UIView {
public:
    using UIView::UIView;
    std::function<void()> onLayout;
    void layoutSubviews() override {
        if (onLayout) onLayout();
    }
};
