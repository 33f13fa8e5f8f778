/*
 * Divides the bar's width equally among the items, from index to rectangle and from point back to
 * index.
 */
#include "platform/ui/UITabBar.h"

#include <algorithm>

UITabBar::UITabBar(CGRect frame) : UIView(frame) { appearance().applyTo(*this); }

CGRect UITabBar::itemRect(std::size_t index) const {
    CGSize size = bounds().size;
    if (items_.empty()) return CGRectZero;
    CGFloat width = size.width / static_cast<CGFloat>(items_.size());
    return CGRectMake(width * static_cast<CGFloat>(index), 0, width, size.height);
}

std::optional<std::size_t> UITabBar::itemIndexAtPoint(CGPoint point) const {
    CGSize size = bounds().size;
    if (items_.empty() || point.x < 0 || point.y < 0 || point.x >= size.width || point.y >= size.height)
        return std::nullopt;
    // Four items in 320 points are 80 wide each, so x = 170 gives 2; the min guards against
    // rounding up to 4.
    auto index = static_cast<std::size_t>(point.x / (size.width / static_cast<CGFloat>(items_.size())));
    return std::min(index, items_.size() - 1);
}
