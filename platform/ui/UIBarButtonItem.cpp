/*
 * Stores what a bar button shows and asks its bar for a new layout after a change. Each
 * constructor applies the appearance settings last, so they override the initial values and are
 * overridden by the caller's later setters. The setters here record the value, hand it to a custom
 * view where that applies, then call changed().
 */
#include "platform/ui/UIBarButtonItem.h"

#include "platform/ui/TextMeasuring.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIView.h"

UIBarButtonItem::UIBarButtonItem(std::string title, UIBarButtonItemStyle style, Action action)
    : title_(std::move(title)), style_(style), action_(std::move(action)) {
    appearance().applyTo(*this);
}

UIBarButtonItem::UIBarButtonItem(UIBarButtonSystemItem systemItem, Action action)
    : systemItem_(systemItem), action_(std::move(action)) {
    appearance().applyTo(*this);
}

UIBarButtonItem::UIBarButtonItem(std::shared_ptr<UIView> customView) : customView_(std::move(customView)) {
    appearance().applyTo(*this);
}

NSAttributes UIBarButtonItem::titleTextAttributesForState(UIControlState state) const {
    return titleTextAttributes_.forState(state);
}

void UIBarButtonItem::setTitleTextAttributes(NSAttributes attributes, UIControlState state) {
    titleTextAttributes_.set(std::move(attributes), state);
    changed();
}

void UIBarButtonItem::changed() const {
    // The bar is held weakly: while the item is on no bar, as during construction, or once the bar
    // is gone, this does nothing.
    if (auto bar = bar_.lock()) bar->setNeedsLayout();
}

void UIBarButtonItem::setTitle(std::string title) {
    title_ = std::move(title);
    changed();
}

void UIBarButtonItem::setCustomView(std::shared_ptr<UIView> view) {
    // The new view keeps the look it came with: enabled state, image and tint reach a view only
    // when they are set after it.
    customView_ = std::move(view);
    changed();
}

void UIBarButtonItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    // A view of the caller's own stands for the item: it takes the item's state.
    if (auto control = std::dynamic_pointer_cast<UIControl>(customView_)) control->setEnabled(enabled);
    changed();
}

void UIBarButtonItem::setImageName(std::string name) {
    imageName_ = std::move(name);
    // An empty name is recorded but leaves the button's present image in place.
    if (auto button = std::dynamic_pointer_cast<UIButton>(customView_); button && !imageName_.empty())
        button->setImage(TextMeasuring::imageNamed(imageName_), UIControlStateNormal);
    changed();
}

void UIBarButtonItem::setHidden(bool hidden) {
    // Sets the item's own flag only; a custom view's hidden flag follows the tint instead.
    hidden_ = hidden;
    changed();
}

void UIBarButtonItem::setTintColor(std::shared_ptr<UIColor> color) {
    tintColor_ = std::move(color);
    // Visibility is decided anew on each call: alpha 0 hides the view, while alpha 0.5 or a null
    // tint shows it again.
    if (customView_) {
        customView_->setTintColor(tintColor_);
        // The bar draws an item's picture in its tint: a fully clear tint
        // leaves nothing to see, though the item keeps its place.
        customView_->setHidden(tintColor_ && tintColor_->alpha() <= 0);
    }
    changed();
}

void UIBarButtonItem::setWidth(CGFloat width) {
    width_ = width;
    changed();
}
