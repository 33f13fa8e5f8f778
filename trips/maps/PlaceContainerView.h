#pragma once
#include "platform/ui/UIView.h"

// The white card behind the small map and behind an address block.
class PlaceContainerView : public UIView {
public:
    explicit PlaceContainerView(CGRect frame);
};

// The light shadow under the cards and lists of the place screens: black,
// offset 0 x 2, radius 3, opacity 0.07.
void setCardShadow(UIView& view);
