/*
 * Turns a requested keyboard height into a frame on the main screen and posts it on the default
 * notification centre. Nothing is kept between calls.
 */
#include "platform/ui/UIKeyboard.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/UIScreen.h"

void UIKeyboardDriver::showKeyboard(CGFloat height) {
    const CGRect screen = UIScreen::mainScreen().bounds();
    // Height 216 on a 480-point-high screen gives y 264, so the keyboard ends at the screen's
    // bottom edge.
    const CGRect frame = CGRectMake(0, screen.size.height - height, screen.size.width, height);
    NSNotificationCenter::defaultCenter().postNotificationName(UIKeyboardWillShowNotification, nullptr,
                                                               {{UIKeyboardFrameEndUserInfoKey, frame}});
}

void UIKeyboardDriver::hideKeyboard() {
    const CGRect screen = UIScreen::mainScreen().bounds();
    NSNotificationCenter::defaultCenter().postNotificationName(
        UIKeyboardWillHideNotification, nullptr,
        {{UIKeyboardFrameEndUserInfoKey, CGRectMake(0, screen.size.height, screen.size.width, 0)}});
}
