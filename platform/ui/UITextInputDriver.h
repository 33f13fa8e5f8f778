#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "platform/ui/NSRange.h"

class UITextField;
class UITextView;

// Plays the user's keyboard in tests and the demo. Each call first taps into
// the input (it becomes the first responder, asking its delegate) and does
// nothing when that is refused. Every keystroke is one edit through the
// input's delegate, with its range in UTF-16 code units; the caret is at the
// end of the text.
class UITextInputDriver {
public:
    // Taps into the input; returns whether it is now editing.
    static bool beginEditing(const std::shared_ptr<UITextField>& textField);
    static bool beginEditing(const std::shared_ptr<UITextView>& textView);

    // Types `text` one user-perceived character at a time (an emoji with its
    // modifiers is one keystroke), each inserted at the end. Returns how many
    // keystrokes the input took (the delegate may refuse some).
    static std::size_t typeText(const std::shared_ptr<UITextField>& textField, const std::string& text);
    static std::size_t typeText(const std::shared_ptr<UITextView>& textView, const std::string& text);

    // One edit replacing `range` with `text` (a paste over a selection). A
    // range that cuts a surrogate pair is widened to the whole character.
    // Returns whether the input took it; std::out_of_range for a range outside
    // the text.
    static bool replaceRange(const std::shared_ptr<UITextField>& textField, NSRange range, const std::string& text);
    static bool replaceRange(const std::shared_ptr<UITextView>& textView, NSRange range, const std::string& text);

    // The delete key: removes the last user-perceived character. False on an
    // empty text or when refused.
    static bool deleteBackward(const std::shared_ptr<UITextField>& textField);
    static bool deleteBackward(const std::shared_ptr<UITextView>& textView);

    // The return key of a text field: asks textFieldShouldReturn and returns its
    // answer. (In a text view return types a line break: typeText("\n").)
    static bool pressReturn(const std::shared_ptr<UITextField>& textField);
    // The clear button: asks textFieldShouldClear; returns whether it cleared.
    static bool tapClearButton(const std::shared_ptr<UITextField>& textField);

private:
    template <class Input>
    static std::size_t typeInto(const std::shared_ptr<Input>& input, const std::string& text);
    template <class Input>
    static bool replaceIn(const std::shared_ptr<Input>& input, NSRange range, const std::string& text);
    template <class Input>
    static bool deleteIn(const std::shared_ptr<Input>& input);
};
