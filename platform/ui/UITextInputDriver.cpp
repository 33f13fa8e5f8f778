/*
 * Turns the user's keys, clicks and clipboard actions into edits and caret moves on a text field
 * or text view. The public overloads mostly pass to one template per action, and small helper
 * overloads hold what differs between the two inputs. Most actions first call beginEditing, which
 * may be refused, and do nothing in that case; reading the selection and cutting do not start
 * editing. Changes to the text go through the input's own user methods, such as userReplace, so
 * that its delegate is asked.
 */
#include "platform/ui/UITextInputDriver.h"

#include <type_traits>

#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UTF16Text.h"

namespace {
// A key the keyboard lacks is not pressed at all; a refused keystroke shows.
bool hasKey(const UITextField& field, const std::string& character) { return field.keyboardHasKey(character); }
// A text view takes every character and shows no refusal, so these overloads let the templates
// serve both inputs unchanged.
bool hasKey(const UITextView&, const std::string&) { return true; }
void showRefused(UITextField& field) { field.showRefusal(); }
void showRefused(UITextView&) {}
bool isSecure(const UITextField& field) { return field.isSecureTextEntry(); }
bool isSecure(const UITextView&) { return false; }

// A field holds one line: a pasted line break becomes a space.
std::string pastable(const UITextField&, const std::string& text) {
    // A "\r\n" pair becomes one space because its '\r' is skipped, while a lone '\r' or '\n'
    // becomes a space of its own: "a\r\nb" gives "a b", and "a\n\nb" gives two spaces.
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        line += text[i] == '\n' || text[i] == '\r' ? ' ' : text[i];
    }
    return line;
}
std::string pastable(const UITextView&, const std::string& text) { return text; }
}  // namespace

// Enters the text one character at a time, so the delegate is asked for each as if it were typed.
// A refused character is skipped and the rest still go in: "12a3" on a number pad, with a delegate
// that agrees, returns 3 and shows one refusal. A selection is replaced by the first character
// accepted.
template <class Input>
std::size_t UITextInputDriver::typeInto(const std::shared_ptr<Input>& input, const std::string& text) {
    std::size_t taken = 0;
    if (!UITextInputDriver::beginEditing(input)) return 0;
    for (const auto& character : UTF16Text::characters(text)) {
        // A delegate may end editing in the middle; the rest goes nowhere.
        if (!input->isFirstResponder()) break;
        // A copy, not a reference, since the delegate may rewrite the text during the call and the
        // comparison below needs the old one. hasKey is tested first, so the delegate never hears
        // of a key the keyboard lacks.
        const std::string before = input->text();
        if (hasKey(*input, character) && input->userReplace(input->selectedRange(), character))
            ++taken;
        else if (input->text() == before)  // a delegate that rewrote the text itself took the key
            showRefused(*input);
    }
    return taken;
}

// Replaces the given range whatever is selected. The text is passed on as it is: no key check, no
// change of line breaks and no refusal shown.
template <class Input>
bool UITextInputDriver::replaceIn(const std::shared_ptr<Input>& input, NSRange range, const std::string& text) {
    if (!UITextInputDriver::beginEditing(input)) return false;
    return input->userReplace(range, text);
}

// Deletes the selection if there is one, in either direction; otherwise the character beside the
// caret.
template <class Input>
bool UITextInputDriver::deleteIn(const std::shared_ptr<Input>& input, bool forward) {
    if (!UITextInputDriver::beginEditing(input)) return false;
    NSRange range = input->selectedRange();
    if (range.length == 0) {
        const std::size_t caret = range.location;
        // Steps by whole characters: with the caret at 3 after "a" and a two-unit emoji, deleting
        // backward finds 1 and removes the range {1, 2}. At the text's start or end the index does
        // not move, so nothing is deleted and the delegate is not asked.
        const std::size_t other = forward ? UTF16Text::nextCharacterEnd(input->text(), caret)
                                          : UTF16Text::previousCharacterStart(input->text(), caret);
        if (other == caret) return false;
        range = forward ? NSRange{caret, other - caret} : NSRange{other, caret - other};
    }
    return input->userReplace(range, "");
}

// Works out a target index for the move, then either extends the selection to it or puts a plain
// caret there. The result tells whether the selection really changed, so a move left at the text's
// start gives false.
template <class Input>
bool UITextInputDriver::moveIn(const std::shared_ptr<Input>& input, CaretMove move, bool extend) {
    if (!UITextInputDriver::beginEditing(input)) return false;
    TextSelection& selection = input->userSelection();
    const std::string& text = input->text();
    const NSRange selected = selection.range();
    // Without extending, Left and Right first collapse a selection to its near edge instead of
    // stepping a character: with 2 to 5 selected, Left goes to 2 and Right to 5.
    const bool collapsing = !extend && !selection.isEmpty();
    std::size_t target = selection.caret;
    switch (move) {
        case CaretMove::Left:
            target = collapsing ? selected.location : UTF16Text::previousCharacterStart(text, selection.caret);
            break;
        case CaretMove::Right:
            target = collapsing ? NSMaxRange(selected) : UTF16Text::nextCharacterEnd(text, selection.caret);
            break;
        // For a field lineAt is the whole text, so these two go to its very start and end.
        case CaretMove::LineStart: target = input->lineAt(selection.caret).location; break;
        case CaretMove::LineEnd: target = NSMaxRange(input->lineAt(selection.caret)); break;
        case CaretMove::Up:
        case CaretMove::Down: {
            // A field has one line: the keys leave its caret alone.
            if constexpr (std::is_same_v<Input, UITextField>) return false;
            const bool down = move == CaretMove::Down;
            // Past the first or last line, the caret goes to the text's start or end.
            target = input->indexOnNextLine(selection.caret, down).value_or(down ? input->length() : 0);
            break;
        }
    }
    // `selection` refers to the input's own selection, so the old one must be copied before it is
    // changed, for the comparison at the end.
    const TextSelection before = selection;
    if (extend)
        selection.extendTo(target);
    else
        selection.placeCaret(target);
    input->selectionMoved();
    return selection.anchor != before.anchor || selection.caret != before.caret;
}

// selectedText is empty for a null input, a secure field or a bare caret, so this test also guards
// the call after it. The text is returned only if the removal went through; a refused cut gives an
// empty string and leaves the text selected.
template <class Input>
std::string UITextInputDriver::cutFrom(const std::shared_ptr<Input>& input) {
    const std::string taken = selectedText(input);
    if (taken.empty() || !input->userReplace(input->selectedRange(), "")) return {};
    return taken;
}

// Also the null check the other actions rely on. A field that is already editing answers true and
// keeps its caret, so calling this before every action is harmless to the selection.
bool UITextInputDriver::beginEditing(const std::shared_ptr<UITextField>& textField) {
    return textField && textField->becomeFirstResponder();
}

bool UITextInputDriver::beginEditing(const std::shared_ptr<UITextView>& textView) {
    return textView && textView->becomeFirstResponder();
}

std::size_t UITextInputDriver::typeText(const std::shared_ptr<UITextField>& textField, const std::string& text) {
    return typeInto(textField, text);
}

std::size_t UITextInputDriver::typeText(const std::shared_ptr<UITextView>& textView, const std::string& text) {
    return typeInto(textView, text);
}

bool UITextInputDriver::replaceRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                     const std::string& text) {
    return replaceIn(textField, range, text);
}

bool UITextInputDriver::replaceRange(const std::shared_ptr<UITextView>& textView, NSRange range,
                                     const std::string& text) {
    return replaceIn(textView, range, text);
}

bool UITextInputDriver::deleteBackward(const std::shared_ptr<UITextField>& textField) {
    return deleteIn(textField, false);
}

bool UITextInputDriver::deleteBackward(const std::shared_ptr<UITextView>& textView) {
    return deleteIn(textView, false);
}

bool UITextInputDriver::deleteForward(const std::shared_ptr<UITextField>& textField) {
    return deleteIn(textField, true);
}

bool UITextInputDriver::deleteForward(const std::shared_ptr<UITextView>& textView) { return deleteIn(textView, true); }

bool UITextInputDriver::moveCaret(const std::shared_ptr<UITextField>& textField, CaretMove move, bool extend) {
    return moveIn(textField, move, extend);
}

bool UITextInputDriver::moveCaret(const std::shared_ptr<UITextView>& textView, CaretMove move, bool extend) {
    return moveIn(textView, move, extend);
}

// The selection is set after editing begins, because becoming first responder puts a field's caret
// at the end.
void UITextInputDriver::selectAll(const std::shared_ptr<UITextField>& textField) {
    if (beginEditing(textField)) textField->setSelectedRange(NSRange{0, textField->length()});
}

void UITextInputDriver::selectAll(const std::shared_ptr<UITextView>& textView) {
    if (beginEditing(textView)) textView->setSelectedRange(NSRange{0, textView->length()});
}

// Editing has to begin first: it moves the caret to the end, which would undo the placement, and
// characterIndexAtPoint measures the line as it is drawn while editing.
void UITextInputDriver::placeCaret(const std::shared_ptr<UITextField>& textField, CGPoint point) {
    if (!beginEditing(textField)) return;
    textField->userSelection().placeCaret(textField->characterIndexAtPoint(point));
    textField->selectionMoved();
}

void UITextInputDriver::placeCaret(const std::shared_ptr<UITextView>& textView, CGPoint point) {
    if (!beginEditing(textView)) return;
    textView->userSelection().placeCaret(textView->characterIndexAtPoint(point));
    // The caret stays where it was clicked: nothing scrolls.
    textView->setNeedsDisplay();
}

// A secure field gives nothing, so its characters cannot be copied or cut. Editing is not begun,
// and a bare caret gives an empty string.
std::string UITextInputDriver::selectedText(const std::shared_ptr<UITextField>& textField) {
    if (!textField || isSecure(*textField)) return {};
    return UTF16Text::substring(textField->text(), textField->selectedRange());
}

std::string UITextInputDriver::selectedText(const std::shared_ptr<UITextView>& textView) {
    if (!textView || isSecure(*textView)) return {};
    return UTF16Text::substring(textView->text(), textView->selectedRange());
}

std::string UITextInputDriver::cut(const std::shared_ptr<UITextField>& textField) { return cutFrom(textField); }

std::string UITextInputDriver::cut(const std::shared_ptr<UITextView>& textView) { return cutFrom(textView); }

// The pasted text goes in as one replacement, so the delegate is asked once for all of it, and
// keyboardHasKey is not consulted.
bool UITextInputDriver::paste(const std::shared_ptr<UITextField>& textField, const std::string& text) {
    if (text.empty() || !beginEditing(textField)) return false;
    const std::string before = textField->text();
    if (textField->userReplace(textField->selectedRange(), pastable(*textField, text))) return true;
    // As in typeInto, a delegate that changed the text itself has handled the paste, so no refusal
    // is shown. The result is still false.
    if (textField->text() == before) showRefused(*textField);
    return false;
}

// Line breaks are kept, and a refused paste shows nothing.
bool UITextInputDriver::paste(const std::shared_ptr<UITextView>& textView, const std::string& text) {
    if (text.empty() || !beginEditing(textView)) return false;
    return textView->userReplace(textView->selectedRange(), pastable(*textView, text));
}

// Gives the delegate's answer to return, or false when editing cannot begin.
bool UITextInputDriver::pressReturn(const std::shared_ptr<UITextField>& textField) {
    if (!beginEditing(textField)) return false;
    return textField->userReturn();
}

// Begins editing even if the field turns out to be empty; userClear then returns false.
bool UITextInputDriver::tapClearButton(const std::shared_ptr<UITextField>& textField) {
    if (!beginEditing(textField)) return false;
    return textField->userClear();
}
