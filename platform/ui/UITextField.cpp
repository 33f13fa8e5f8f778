#include "platform/ui/UITextField.h"

#include "platform/ui/TextMeasuring.h"
#include "platform/ui/UTF16Text.h"

namespace {
constexpr CGFloat kDefaultFontSize = 17;
}

UITextField::UITextField(CGRect frame) : UIControl(frame) { setOpaque(false); }

std::shared_ptr<UITextField> UITextField::self() { return std::static_pointer_cast<UITextField>(shared_from_this()); }

void UITextField::setText(std::string text) {
    text_ = std::move(text);
    setNeedsDisplay();
}

std::size_t UITextField::length() const { return UTF16Text::length(text_); }

void UITextField::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    attributedPlaceholder_.reset();
    setNeedsDisplay();
}

void UITextField::setAttributedPlaceholder(std::shared_ptr<NSAttributedString> placeholder) {
    placeholder_ = placeholder ? placeholder->string() : std::string();
    attributedPlaceholder_ = std::move(placeholder);
    setNeedsDisplay();
}

std::shared_ptr<UIFont> UITextField::font() const {
    if (font_) return font_;
    if (!defaultFont_) defaultFont_ = TextMeasuring::systemFontOfSize(kDefaultFontSize);
    return defaultFont_;
}

void UITextField::setFont(std::shared_ptr<UIFont> font) {
    font_ = std::move(font);
    setNeedsDisplay();
}

void UITextField::setTextColor(std::shared_ptr<UIColor> color) {
    textColor_ = color ? std::move(color) : UIColor::blackColor();
    setNeedsDisplay();
}

bool UITextField::canBecomeFirstResponder() const { return isEnabled(); }

bool UITextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    auto me = self();
    if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(me)) return false;
    if (!UIControl::becomeFirstResponder()) return false;
    accessoryHost_.show(inputAccessoryView_);
    setNeedsDisplay();  // the caret
    if (auto d = delegate()) d->textFieldDidBeginEditing(me);
    sendActionsForControlEvents(UIControlEventEditingDidBegin);
    return true;
}

bool UITextField::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    auto me = self();
    if (auto d = delegate(); d && !d->textFieldShouldEndEditing(me)) return false;
    endEditingNow();
    return true;
}

void UITextField::endEditingNow() {
    if (!isFirstResponder()) return;
    UIControl::resignFirstResponder();
    accessoryHost_.hide();
    setNeedsDisplay();
    auto me = self();
    if (auto d = delegate()) d->textFieldDidEndEditing(me);
    sendActionsForControlEvents(UIControlEventEditingDidEnd);
}

void UITextField::willMoveToWindow(UIWindow* newWindow) {
    if (!newWindow) endEditingNow();
}

bool UITextField::userReplace(NSRange range, const std::string& replacement) {
    if (!isFirstResponder()) return false;
    NSRange whole = UTF16Text::wholeCharacters(text_, range);
    auto me = self();
    if (auto d = delegate(); d && !d->shouldChangeCharactersInRange(me, whole, replacement)) return false;
    // The delegate may have changed the text itself (and refused, or not):
    // the edit applies to the text as it is now, if the range still fits.
    if (!UTF16Text::contains(text_, whole)) return false;
    setText(UTF16Text::replacing(text_, whole, replacement));
    sendActionsForControlEvents(UIControlEventEditingChanged);
    return true;
}

bool UITextField::userReturn() {
    auto me = self();
    bool accepted = true;
    if (auto d = delegate()) accepted = d->textFieldShouldReturn(me);
    if (accepted) sendActionsForControlEvents(UIControlEventEditingDidEndOnExit);
    return accepted;
}

bool UITextField::userClear() {
    if (text_.empty()) return false;
    auto me = self();
    if (auto d = delegate(); d && !d->textFieldShouldClear(me)) return false;
    setText("");
    sendActionsForControlEvents(UIControlEventEditingChanged);
    return true;
}
