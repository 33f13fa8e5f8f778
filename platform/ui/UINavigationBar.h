#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/NSAttributedString.h"
#include "platform/ui/UIAppearance.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

class UIBarButtonItem;
class UINavigationItem;

enum UIBarStyle {
    UIBarStyleDefault = 0,
    UIBarStyleBlack = 1,
};

// The button a navigation bar shows for the screen below the top one: a
// chevron (the renderer draws it in the tint colour) and that screen's title.
class UINavigationBackButton : public UIButton {
public:
    static constexpr CGFloat kChevronWidth = 18;
    using UIButton::UIButton;
};

// The bar across the top of a navigation controller (44 points high). It shows
// the top navigation item: bar buttons at either side (a back button to the
// item below when the left side has none) and the title, or the title view, in
// the middle. Items, bar buttons and custom views are its subviews, so they are
// drawn and take touches as any view does; they follow the items at each layout.
class UINavigationBar : public UIView {
public:
    static constexpr CGFloat kHeight = 44;
    static constexpr CGFloat kMargin = 8;
    static constexpr CGFloat kTitleFontSize = 17;
    // Takes the settings of the class's appearance proxy.
    explicit UINavigationBar(CGRect frame = CGRectZero);
    static UIAppearance<UINavigationBar>& appearance() { return UIAppearance<UINavigationBar>::shared(); }

    const std::shared_ptr<UIColor>& barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::shared_ptr<UIColor> color) { barTintColor_ = std::move(color); }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent) { translucent_ = translucent; }
    // The title's font and colour; the platform's where unset.
    const NSAttributes& titleTextAttributes() const { return titleTextAttributes_; }
    void setTitleTextAttributes(NSAttributes attributes) {
        titleTextAttributes_ = std::move(attributes);
        shownKey_.clear();  // the title is made again at the next layout
        setNeedsLayout();
    }
    UIBarStyle barStyle() const { return barStyle_; }
    void setBarStyle(UIBarStyle style) {
        barStyle_ = style;
        setNeedsLayout();
    }

    // The stack's items, bottom first.
    const std::vector<std::shared_ptr<UINavigationItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<UINavigationItem>> items);
    std::shared_ptr<UINavigationItem> topItem() const;
    std::shared_ptr<UINavigationItem> backItem() const;
    // What a tap on the back button does (the navigation controller pops).
    void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }

    // The label of the top item's title; hidden while a title view shows.
    const std::shared_ptr<UILabel>& titleLabel();
    // The back button while one shows, else nullptr.
    std::shared_ptr<UINavigationBackButton> backButton() const { return backButton_; }

    void layoutSubviews() override;

private:
    std::string contentKey() const;
    void rebuild();
    std::shared_ptr<UIView> viewForItem(const std::shared_ptr<UIBarButtonItem>& item);
    void place();

    std::shared_ptr<UIColor> barTintColor_;
    bool translucent_ = true;
    NSAttributes titleTextAttributes_;
    UIBarStyle barStyle_ = UIBarStyleDefault;
    std::vector<std::shared_ptr<UINavigationItem>> items_;
    std::function<void()> backAction_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UINavigationBackButton> backButton_;
    std::shared_ptr<UIView> shownTitleView_;
    // Each side's views with the fixed space before each (left to right on the
    // left, right to left on the right).
    std::vector<std::pair<std::shared_ptr<UIView>, CGFloat>> left_;
    std::vector<std::pair<std::shared_ptr<UIView>, CGFloat>> right_;
    std::string shownKey_;
};
