#pragma once
#include <memory>
#include <vector>

#include "platform/ui/UIView.h"

class UIBarButtonItem;

// A bar of bar button items, shown above the keyboard or at a screen's foot.
// Items take their taps through UITouchDriver::tapBarButtonItem.
class UIToolbar : public UIView {
public:
    using UIView::UIView;

    const std::vector<std::shared_ptr<UIBarButtonItem>>& items() const { return items_; }
    // Null items are left out.
    void setItems(std::vector<std::shared_ptr<UIBarButtonItem>> items);

private:
    std::vector<std::shared_ptr<UIBarButtonItem>> items_;
};
