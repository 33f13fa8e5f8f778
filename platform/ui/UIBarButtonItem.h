#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TitleTextAttributes.h"
#include "platform/ui/UIAppearance.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIGeometry.h"

class UIView;

enum UIBarButtonItemStyle {
    UIBarButtonItemStylePlain = 0,
    UIBarButtonItemStyleBordered = 1,
    UIBarButtonItemStyleDone = 2,
};

enum UIBarButtonSystemItem {
    UIBarButtonSystemItemDone = 0,
    UIBarButtonSystemItemCancel = 1,
    UIBarButtonSystemItemEdit = 2,
    UIBarButtonSystemItemSave = 3,
    UIBarButtonSystemItemAdd = 4,
    UIBarButtonSystemItemFlexibleSpace = 5,
    UIBarButtonSystemItemFixedSpace = 6,
    UIBarButtonSystemItemAction = 9,  // the share item
};

// A button on a navigation bar or toolbar: a title, a system item or a view of
// the caller's own. Its action runs when the user taps it (UITouchDriver::tapBarButtonItem).
// A view of the caller's own shows what is set on the item afterwards: its
// enabled state (a control), its image (a button) and its tint; a tint with
// no opacity leaves it unseen and untouchable in its place.
class UIBarButtonItem {
public:
    using Action = std::function<void()>;
    static UIAppearance<UIBarButtonItem>& appearance() { return UIAppearance<UIBarButtonItem>::shared(); }

    UIBarButtonItem(std::string title, UIBarButtonItemStyle style, Action action);
    UIBarButtonItem(UIBarButtonSystemItem systemItem, Action action);
    // The view takes the touches itself; the item has no action.
    explicit UIBarButtonItem(std::shared_ptr<UIView> customView);

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    UIBarButtonItemStyle style() const { return style_; }
    std::optional<UIBarButtonSystemItem> systemItem() const { return systemItem_; }
    const std::shared_ptr<UIView>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<UIView> view);
    const Action& action() const { return action_; }
    void setAction(Action action) { action_ = std::move(action); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // The desktop's Escape taps it (see UIControl::setAnswersEscape); a
    // Cancel system item always answers.
    bool answersEscape() const { return answersEscape_ || systemItem_ == UIBarButtonSystemItemCancel; }
    void setAnswersEscape(bool answers = true) { answersEscape_ = answers; }
    // The image, by its name in the bundle.
    const std::string& imageName() const { return imageName_; }
    void setImageName(std::string name);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    const std::shared_ptr<UIColor>& tintColor() const { return tintColor_; }
    void setTintColor(std::shared_ptr<UIColor> color);
    // A titled item's font and colour in a state (normal is what the bar shows).
    NSAttributes titleTextAttributesForState(UIControlState state) const;
    void setTitleTextAttributes(NSAttributes attributes, UIControlState state);
    // Width of a fixed space; 0 lets the bar decide.
    CGFloat width() const { return width_; }
    void setWidth(CGFloat width);

    // The bar showing this item; it is laid out again when the item changes.
    void setBar(std::weak_ptr<UIView> bar) { bar_ = std::move(bar); }

private:
    void changed() const;

    std::string title_;
    UIBarButtonItemStyle style_ = UIBarButtonItemStylePlain;
    std::optional<UIBarButtonSystemItem> systemItem_;
    std::shared_ptr<UIView> customView_;
    Action action_;
    bool enabled_ = true;
    bool answersEscape_ = false;
    std::string imageName_;
    bool hidden_ = false;
    std::shared_ptr<UIColor> tintColor_;
    CGFloat width_ = 0;
    TitleTextAttributes titleTextAttributes_;
    std::weak_ptr<UIView> bar_;
};
