/*
 * Stores what one screen puts on the navigation bar. Each setter saves its value first and then
 * asks the bar for layout, during which the bar reads the item again.
 */
#include "platform/ui/UINavigationItem.h"

#include "platform/ui/UIView.h"

void UINavigationItem::changed() const {
    // An item whose bar is gone, or that never had one, just keeps the new value.
    if (auto bar = bar_.lock()) bar->setNeedsLayout();
}

void UINavigationItem::setTitle(std::string title) {
    title_ = std::move(title);
    changed();
}

void UINavigationItem::setTitleView(std::shared_ptr<UIView> view) {
    titleView_ = std::move(view);
    changed();
}

void UINavigationItem::setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item) {
    left_.clear();
    if (item) left_.push_back(std::move(item));
    changed();
}

void UINavigationItem::setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item) {
    right_.clear();
    if (item) right_.push_back(std::move(item));
    changed();
}

void UINavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<UIBarButtonItem>> items) {
    // Null entries are kept here; the bar passes over them when it makes its views.
    left_ = std::move(items);
    changed();
}

void UINavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<UIBarButtonItem>> items) {
    right_ = std::move(items);
    changed();
}

void UINavigationItem::setHidesBackButton(bool hides) {
    hidesBackButton_ = hides;
    changed();
}
