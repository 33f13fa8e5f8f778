/*
 * Sets layer shadows, rounded corners and the back button for the backup and restore screens.
 */
#include "store/screens/BackupScreenStyle.h"

#include "platform/ui/CALayer.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UINavigationController.h"
#include "shell/controls/ZVBackButton.h"

void BackupScreenStyle::setShadow(UIView& view) {
    const auto& layer = view.layer();
    layer->setShadowColor(UIColor::blackColor());
    layer->setShadowOffset(CGSizeMake(0, 2));
    layer->setShadowRadius(3);
    layer->setShadowOpacity(0.07f);
}

void BackupScreenStyle::stylePanel(UIView& view) {
    // The shadow values come from setShadow alone, so a change there reaches the panels and the
    // list's table alike.
    setShadow(view);
    view.layer()->setCornerRadius(5);
}

void BackupScreenStyle::addBackButton(UIViewController& controller) { ZVBackButton::installAsBackItem(controller); }
