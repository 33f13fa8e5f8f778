#pragma once
#include <memory>
#include <vector>

#include "platform/ui/UIView.h"

class UIBarButtonItem;

// A bar of bar button items, shown above the keyboard or at a screen's foot.
// The items stand in a row from the left, each as its button (a tap runs its
// action, as UITouchDriver::tapBarButtonItem does); flexible spaces share the
// room left over, fixed spaces take their width.
class UIToolbar : public UIView {
public:
    using UIView::UIView;

    const std::vector<std::shared_ptr<UIBarButtonItem>>& items() const { return items_; }
    // Null items are left out.
    void setItems(std::vector<std::shared_ptr<UIBarButtonItem>> items);

    void layoutSubviews() override;

private:
    std::vector<std::shared_ptr<UIBarButtonItem>> items_;
    std::vector<std::shared_ptr<UIView>> itemViews_;
};
