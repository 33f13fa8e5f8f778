/*
 * Builds the location overlay in a fixed order: the nib is registered first, then setup() loads it
 * by the same name.
 */
#include "shell/popups/EnableLocationServicesView.h"

#include "shell/popups/PopupNibs.h"

std::shared_ptr<EnableLocationServicesView> EnableLocationServicesView::create(CGRect frame) {
    registerEnableLocationServicesViewNib();
    auto overlay = std::make_shared<EnableLocationServicesView>(Token{}, frame);
    overlay->setup("EnableLocationServicesView", frame);
    return overlay;
}
