#pragma once
#include <memory>

class UIResponder;
class UIView;

// Where a keyboard's keys go. The first responder (the text input being
// edited) takes them only while it lies in the front-most screen: the
// top-most view over the middle of the screen in the front-most window that
// holds one. A presented controller, an alert, an action sheet or a popup
// covers the window's own screen and becomes the front-most one, so a field
// under it takes no keys, as it takes no touches; the bars at the screen's
// edges (the keyboard's bar, a banner) are not screens.
class KeyboardFocus {
public:
    // Nullptr when no visible window holds a view over the middle of the screen.
    static std::shared_ptr<UIView> frontmostScreen();
    // The first responder when the keys reach it, else nullptr.
    static std::shared_ptr<UIResponder> keyReceiver();
    // The keyboard's bar of the input being edited shows only while the keys
    // reach that input: under an alert or a popup it goes, as the phone's
    // keyboard does, and comes back with the keys.
    static void showInputBarOnlyWithKeys();
    // The desktop's Escape: leaves whatever is in front as its way out would.
    // The front-most screen is asked for it: of its views that show there and
    // take touches, the front-most one with an escape action runs it, or the
    // front-most enabled control that answers Escape is pressed. False, and
    // nothing happens, when nothing there answers (a screen whose only way
    // out is its Save).
    static bool pressEscape();
    // The desktop's Return where no text input takes it: the front-most
    // enabled control of the front-most screen that answers Return (an
    // alert's preferred button, see UIControl::setAnswersReturn) is pressed.
    // False, and nothing happens, when none does.
    static bool pressReturn();
    // Tab and Shift+Tab: the text field or text view being edited hands the
    // keys to the next (or previous) one of the front-most screen in reading
    // order, top to bottom, then left to right, as Return moves through a
    // form; past the last comes the first. Only fields that show and are
    // enabled, and text views that show and are editable, are stops. False
    // when nothing is being edited there.
    static bool moveToNextField(bool backwards);
};
