/*
 * Holds the one screen, made on first use; reset overwrites it in place, so references stay valid.
 */
#include "platform/ui/UIScreen.h"

UIScreen& UIScreen::mainScreen() {
    static UIScreen screen;
    return screen;
}

void UIScreen::reset() { *this = UIScreen(); }
