/*
 * Gives views their card look through layer settings alone: rounded corners and a faint shadow in
 * the constructor, a wider shadow in setCardShadow.
 */
#include "trips/maps/PlaceContainerView.h"

PlaceContainerView::PlaceContainerView(CGRect frame) : UIView(frame) {
    setBackgroundColor(UIColor::whiteColor());
    const auto& card = layer();
    card->setCornerRadius(7);
    card->setShadowColor(UIColor::blackColor());
    card->setShadowOffset(CGSizeMake(0, 0.25));
    card->setShadowRadius(0.25);
    card->setShadowOpacity(0.1F);
}

void setCardShadow(UIView& view) {
    // On a PlaceContainerView this replaces the constructor's shadow but keeps its corners.
    const auto& layer = view.layer();
    layer->setShadowColor(UIColor::blackColor());
    layer->setShadowOffset(CGSizeMake(0, 2));
    layer->setShadowRadius(3);
    layer->setShadowOpacity(0.07F);
}
