#pragma once
#include <memory>

#include "platform/ui/UIGeometry.h"

class UIBarButtonItem;
class UIView;

// A flexible or fixed space: room on a bar, no view.
bool isBarSpace(const UIBarButtonItem& item);

// The view a bar shows for an item `barHeight` high: the item's custom view,
// or a button with its image or title (a system item's own title) that runs
// the item's action when tapped while the item is enabled.
std::shared_ptr<UIView> makeBarButtonItemView(const std::shared_ptr<UIBarButtonItem>& item, CGFloat barHeight);
