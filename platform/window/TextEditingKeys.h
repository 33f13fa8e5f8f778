#pragma once
#include <cstdint>

// The keys of a desktop keyboard that edit the text being edited beyond
// typing: Backspace and Delete, the arrows, Home and End move the caret (with
// Shift held they select), Ctrl+A selects everything, and Ctrl+C, Ctrl+X and
// Ctrl+V copy, cut and paste through the desktop's clipboard (SDL's). Return
// ends a text field's line (its delegate decides) and breaks a text view's.
// Keys reach the input only while it lies in the front-most screen (see
// KeyboardFocus).
namespace TextEditingKeys {
// `keycode` and `modifiers` as SDL gives them; whether an input took the key.
bool press(std::int32_t keycode, std::uint16_t modifiers);
}
