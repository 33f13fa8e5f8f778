#include "platform/ui/UIToolbar.h"

#include <algorithm>

#include "platform/ui/UIBarButtonItem.h"

void UIToolbar::setItems(std::vector<std::shared_ptr<UIBarButtonItem>> items) {
    std::erase(items, nullptr);
    items_ = std::move(items);
    setNeedsLayout();
}
