#pragma once
#include "platform/ui/UIGeometry.h"

class UITextField;

// The clear button at a text field's right end (left of its right view): a
// small grey disc with a cross, shown while the field's clear-button mode says
// and the field holds text. A tap on it empties the field.
struct TextFieldClearButton {
    // Whether the field shows its clear button now.
    static bool shows(const UITextField& field);
    // The room the button takes, the field's height high, in the field's
    // bounds; the text keeps out of it and taps inside it clear the field.
    // Zero when the button does not show.
    static CGRect room(const UITextField& field);
    // The disc inside that room.
    static CGRect disc(const UITextField& field);
};
