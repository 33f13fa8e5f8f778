/*
 * Lays the items out in one row in two passes: the first makes the button views and adds up the
 * widths, the second places them once the room for flexible spaces is known. setItems only stores
 * the items and asks for a layout.
 */
#include "platform/ui/UIToolbar.h"

#include <algorithm>

#include "platform/ui/BarButtonItemView.h"
#include "platform/ui/UIBarButtonItem.h"

namespace {
constexpr CGFloat kMargin = 8;
}

void UIToolbar::setItems(std::vector<std::shared_ptr<UIBarButtonItem>> items) {
    // The layout uses each item unchecked, so nulls must go here.
    std::erase(items, nullptr);
    items_ = std::move(items);
    setNeedsLayout();
}

void UIToolbar::layoutSubviews() {
    UIView::layoutSubviews();
    // Made again each time: an item tells its bar when it changed.
    for (const auto& view : itemViews_) view->removeFromSuperview();
    itemViews_.clear();
    const CGSize size = bounds().size;
    std::vector<std::shared_ptr<UIView>> views;
    CGFloat taken = 2 * kMargin;
    int flexible = 0;
    for (const auto& item : items_) {
        // Hidden items learn their bar too, so they can tell it when they are shown.
        item->setBar(weak_from_this());
        std::shared_ptr<UIView> view;
        if (item->systemItem() == UIBarButtonSystemItemFlexibleSpace) {
            flexible += item->isHidden() ? 0 : 1;
        } else if (isBarSpace(*item)) {
            taken += item->isHidden() ? 0 : item->width();
        } else if (!item->isHidden()) {
            view = makeBarButtonItemView(item, size.height);
            taken += view->frame().size.width;
        }
        // Spaces and hidden items push a null, which keeps views[i] matched to items_[i].
        views.push_back(view);
    }
    // A bar 320 wide with a 40-point button and two flexible spaces has 320 - 16 - 40 = 264 left,
    // 132 each; an overfull bar gives them 0.
    const CGFloat spare = flexible > 0 ? std::max<CGFloat>(0, size.width - taken) / flexible : 0;
    CGFloat x = kMargin;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const auto& item = items_[i];
        if (item->isHidden()) continue;
        if (item->systemItem() == UIBarButtonSystemItemFlexibleSpace) {
            x += spare;
        } else if (isBarSpace(*item)) {
            x += item->width();
        } else if (const auto& view = views[i]) {
            CGRect frame = view->frame();
            frame.origin = CGPointMake(x, (size.height - frame.size.height) / 2);
            view->setFrame(frame);
            addSubview(view);
            itemViews_.push_back(view);
            x += frame.size.width;
        }
    }
}
