#include "platform/ui/UITextInputDriver.h"

#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UTF16Text.h"

namespace {
// A key the keyboard lacks is not pressed at all; a refused keystroke shows.
bool hasKey(const UITextField& field, const std::string& character) { return field.keyboardHasKey(character); }
bool hasKey(const UITextView&, const std::string&) { return true; }
void showRefused(UITextField& field) { field.showRefusal(); }
void showRefused(UITextView&) {}
}  // namespace

template <class Input>
std::size_t UITextInputDriver::typeInto(const std::shared_ptr<Input>& input, const std::string& text) {
    std::size_t taken = 0;
    if (!UITextInputDriver::beginEditing(input)) return 0;
    for (const auto& character : UTF16Text::characters(text)) {
        // A delegate may end editing in the middle; the rest goes nowhere.
        if (!input->isFirstResponder()) break;
        const std::string before = input->text();
        if (hasKey(*input, character) && input->userReplace(NSRange{input->length(), 0}, character))
            ++taken;
        else if (input->text() == before)  // a delegate that rewrote the text itself took the key
            showRefused(*input);
    }
    return taken;
}

template <class Input>
bool UITextInputDriver::replaceIn(const std::shared_ptr<Input>& input, NSRange range, const std::string& text) {
    if (!UITextInputDriver::beginEditing(input)) return false;
    return input->userReplace(range, text);
}

template <class Input>
bool UITextInputDriver::deleteIn(const std::shared_ptr<Input>& input) {
    if (!UITextInputDriver::beginEditing(input) || input->text().empty()) return false;
    return input->userReplace(UTF16Text::lastCharacter(input->text()), "");
}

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

bool UITextInputDriver::deleteBackward(const std::shared_ptr<UITextField>& textField) { return deleteIn(textField); }

bool UITextInputDriver::deleteBackward(const std::shared_ptr<UITextView>& textView) { return deleteIn(textView); }

bool UITextInputDriver::pressReturn(const std::shared_ptr<UITextField>& textField) {
    if (!beginEditing(textField)) return false;
    return textField->userReturn();
}

bool UITextInputDriver::tapClearButton(const std::shared_ptr<UITextField>& textField) {
    if (!beginEditing(textField)) return false;
    return textField->userClear();
}
