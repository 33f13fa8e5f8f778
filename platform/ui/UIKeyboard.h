#pragma once
#include <string>

#include "platform/ui/UIGeometry.h"

// Posted on the default centre before the on-screen keyboard shows or hides;
// the user info holds the keyboard's final frame (a CGRect, screen
// coordinates) under UIKeyboardFrameEndUserInfoKey.
inline const std::string UIKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline const std::string UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline const std::string UIKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";

// Plays the on-screen keyboard in tests and the demo: it rises from the
// bottom of the main screen and goes again.
class UIKeyboardDriver {
public:
    static void showKeyboard(CGFloat height);
    static void hideKeyboard();
};
