#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "platform/ui/NSRange.h"
#include "platform/ui/UIGeometry.h"

class UITextField;
class UITextView;

// Plays the user's keyboard and pointer in text inputs, for the window, tests
// and the demo. Each call first taps into the input (it becomes the first
// responder, asking its delegate) and does nothing when that is refused.
// Every change of the text is one edit through the input's delegate, with its
// range in UTF-16 code units: what is selected, or the caret's place. Moving
// the caret and selecting ask nobody.
class UITextInputDriver {
public:
    // Taps into the input; returns whether it is now editing.
    static bool beginEditing(const std::shared_ptr<UITextField>& textField);
    static bool beginEditing(const std::shared_ptr<UITextView>& textView);

    // Types `text` one user-perceived character at a time (an emoji with its
    // modifiers is one keystroke), the first over the selection, each at the
    // caret, which follows it. Returns how many keystrokes the input took
    // (the delegate may refuse some).
    static std::size_t typeText(const std::shared_ptr<UITextField>& textField, const std::string& text);
    static std::size_t typeText(const std::shared_ptr<UITextView>& textView, const std::string& text);

    // One edit replacing `range` with `text`. A range that cuts a surrogate
    // pair is widened to the whole character. Returns whether the input took
    // it; std::out_of_range for a range outside the text.
    static bool replaceRange(const std::shared_ptr<UITextField>& textField, NSRange range, const std::string& text);
    static bool replaceRange(const std::shared_ptr<UITextView>& textView, NSRange range, const std::string& text);

    // The delete key: removes the selection, else the user-perceived character
    // before the caret. False with nothing to delete or when refused.
    static bool deleteBackward(const std::shared_ptr<UITextField>& textField);
    static bool deleteBackward(const std::shared_ptr<UITextView>& textView);
    // The forward delete key: the selection, else the character after the caret.
    static bool deleteForward(const std::shared_ptr<UITextField>& textField);
    static bool deleteForward(const std::shared_ptr<UITextView>& textView);

    // Where a key moves the caret: a character left or right, the start or
    // end of its line, the line above or below (a text field has none).
    enum class CaretMove { Left, Right, LineStart, LineEnd, Up, Down };
    // Moves the caret; `extend` keeps the selection's other end where it is
    // (Shift held), else a selection gives way to a caret (Left and Right put
    // it at the selection's start and end). Returns whether anything moved.
    static bool moveCaret(const std::shared_ptr<UITextField>& textField, CaretMove move, bool extend = false);
    static bool moveCaret(const std::shared_ptr<UITextView>& textView, CaretMove move, bool extend = false);
    // Selects the whole text.
    static void selectAll(const std::shared_ptr<UITextField>& textField);
    static void selectAll(const std::shared_ptr<UITextView>& textView);
    // A click at `point` (in the input's bounds): the caret goes to the
    // nearest place between characters.
    static void placeCaret(const std::shared_ptr<UITextField>& textField, CGPoint point);
    static void placeCaret(const std::shared_ptr<UITextView>& textView, CGPoint point);

    // What copying takes: the selected text; nothing from a secure field.
    static std::string selectedText(const std::shared_ptr<UITextField>& textField);
    static std::string selectedText(const std::shared_ptr<UITextView>& textView);
    // Cutting: the selected text (nothing from a secure field), removed in one edit
    // if the delegate lets it; what the clipboard is to hold.
    static std::string cut(const std::shared_ptr<UITextField>& textField);
    static std::string cut(const std::shared_ptr<UITextView>& textView);
    // Pasting: one edit replacing the selection with `text` (in a text field
    // line breaks become spaces, as it holds one line). Returns whether it went in.
    static bool paste(const std::shared_ptr<UITextField>& textField, const std::string& text);
    static bool paste(const std::shared_ptr<UITextView>& textView, const std::string& text);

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
    static bool deleteIn(const std::shared_ptr<Input>& input, bool forward);
    template <class Input>
    static bool moveIn(const std::shared_ptr<Input>& input, CaretMove move, bool extend);
    template <class Input>
    static std::string cutFrom(const std::shared_ptr<Input>& input);
};
