/*
 * Builds the status bar's frame from the main screen's current width.
 */
#include "platform/ui/UIWindowScene.h"

#include "platform/ui/UIScreen.h"

CGRect UIStatusBarManager::statusBarFrame() const {
    return CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, height_);
}
