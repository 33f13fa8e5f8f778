/*
 * Routes a key press to whichever text input KeyboardFocus names and turns it into one
 * UITextInputDriver call. press finds the receiver's type by casting, the pressIn template then
 * serves both types alike, and just Return needs an overload for each. The boolean handed back up
 * tells the caller whether the key was taken.
 */
#include "platform/window/TextEditingKeys.h"

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITextView.h"

namespace {

using Move = UITextInputDriver::CaretMove;

// An empty text leaves the clipboard as it was, so a copy or cut that yields nothing does not wipe
// it.
void copyToClipboard(const std::string& text) {
    if (!text.empty()) SDL_SetClipboardText(text.c_str());
}

std::string clipboardText() {
    // SDL hands over a buffer that the caller must release with SDL_free, hence the copy into a
    // string first.
    char* text = SDL_GetClipboardText();
    std::string copied = text ? text : "";
    SDL_free(text);
    return copied;
}

bool returnKey(const std::shared_ptr<UITextField>& field) { return UITextInputDriver::pressReturn(field); }
bool returnKey(const std::shared_ptr<UITextView>& view) { return UITextInputDriver::typeText(view, "\n") > 0; }

template <class Input>
bool pressIn(const std::shared_ptr<Input>& input, SDL_Keycode keycode, std::uint16_t modifiers) {
    // KMOD_SHIFT and KMOD_CTRL each combine the left and right key's bits, so either key makes the
    // result non-zero.
    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    if ((modifiers & KMOD_CTRL) != 0) {
        switch (keycode) {
            case SDLK_a: UITextInputDriver::selectAll(input); return true;
            case SDLK_c: copyToClipboard(UITextInputDriver::selectedText(input)); return true;
            case SDLK_x: copyToClipboard(UITextInputDriver::cut(input)); return true;
            case SDLK_v: return UITextInputDriver::paste(input, clipboardText());
            // Other keys go on to the plain switch with Ctrl ignored: Ctrl+Left moves the caret as
            // Left does.
            default: break;
        }
    }
    switch (keycode) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return returnKey(input);
        case SDLK_BACKSPACE: return UITextInputDriver::deleteBackward(input);
        case SDLK_DELETE: return UITextInputDriver::deleteForward(input);
        case SDLK_LEFT: return UITextInputDriver::moveCaret(input, Move::Left, shift);
        case SDLK_RIGHT: return UITextInputDriver::moveCaret(input, Move::Right, shift);
        case SDLK_UP: return UITextInputDriver::moveCaret(input, Move::Up, shift);
        case SDLK_DOWN: return UITextInputDriver::moveCaret(input, Move::Down, shift);
        case SDLK_HOME: return UITextInputDriver::moveCaret(input, Move::LineStart, shift);
        case SDLK_END: return UITextInputDriver::moveCaret(input, Move::LineEnd, shift);
        default: return false;
    }
}

}  // namespace

bool TextEditingKeys::press(std::int32_t keycode, std::uint16_t modifiers) {
    auto responder = KeyboardFocus::keyReceiver();
    // Without a receiver both casts give null and the key is reported as not taken.
    if (auto field = std::dynamic_pointer_cast<UITextField>(responder)) return pressIn(field, keycode, modifiers);
    if (auto view = std::dynamic_pointer_cast<UITextView>(responder)) return pressIn(view, keycode, modifiers);
    return false;
}
