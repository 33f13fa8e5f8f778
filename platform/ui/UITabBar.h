#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/UIAppearance.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UITabBarItem.h"
#include "platform/ui/UIView.h"

// The bar of tabs along the bottom of a tab bar controller (49 points high).
class UITabBar : public UIView {
public:
    static constexpr CGFloat kHeight = 49;
    // Takes the settings of the class's appearance proxy.
    explicit UITabBar(CGRect frame = CGRectZero);
    static UIAppearance<UITabBar>& appearance() { return UIAppearance<UITabBar>::shared(); }

    const std::vector<std::shared_ptr<UITabBarItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<UITabBarItem>> items) { items_ = std::move(items); }
    const std::shared_ptr<UITabBarItem>& selectedItem() const { return selectedItem_; }
    void setSelectedItem(std::shared_ptr<UITabBarItem> item) { selectedItem_ = std::move(item); }
    const std::shared_ptr<UIColor>& barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::shared_ptr<UIColor> color) { barTintColor_ = std::move(color); }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent) { translucent_ = translucent; }

    // The items share the width equally; the item under `point` (in the bar's
    // coordinates), or nothing outside the bar or without items.
    CGRect itemRect(std::size_t index) const;
    std::optional<std::size_t> itemIndexAtPoint(CGPoint point) const;

private:
    std::vector<std::shared_ptr<UITabBarItem>> items_;
    std::shared_ptr<UITabBarItem> selectedItem_;
    std::shared_ptr<UIColor> barTintColor_;
    bool translucent_ = true;
};
