#pragma once
#include <memory>

#include "platform/ui/UIColor.h"
#include "platform/ui/UIView.h"

enum UIBarStyle {
    UIBarStyleDefault = 0,
    UIBarStyleBlack = 1,
};

// The bar across the top of a navigation controller (44 points high).
class UINavigationBar : public UIView {
public:
    static constexpr CGFloat kHeight = 44;
    using UIView::UIView;

    const std::shared_ptr<UIColor>& barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::shared_ptr<UIColor> color) { barTintColor_ = std::move(color); }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent) { translucent_ = translucent; }
    UIBarStyle barStyle() const { return barStyle_; }
    void setBarStyle(UIBarStyle style) { barStyle_ = style; }

private:
    std::shared_ptr<UIColor> barTintColor_;
    bool translucent_ = true;
    UIBarStyle barStyle_ = UIBarStyleDefault;
};
