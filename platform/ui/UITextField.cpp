/*
 * Holds one line of editable text with its selection, works out where that line is drawn, and runs
 * the start and end of editing. User edits arrive through UITextInputDriver in userReplace or
 * userClear, which ask the delegate, change the text with setText and then send the control
 * actions. Drawing and hit testing share shownText and editedLineX, so a point is matched to the
 * line as it is shown, dots and sideways scroll included. First responder status decides which
 * side views show, so both ends of editing place those views again.
 */
#include "platform/ui/UITextField.h"

#include <algorithm>

#include "platform/foundation/Dispatch.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/TextFieldClearButton.h"
#include "platform/ui/TextMeasuring.h"
#include "platform/ui/TextPositions.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITouch.h"
#include "platform/ui/UTF16Text.h"

namespace {
constexpr CGFloat kDefaultFontSize = 17;
constexpr double kRefusalSeconds = 0.6;

// The old view is detached only while it is still a child of this field; one that has since been
// given to another parent stays there. Setting the same view again changes nothing.
void replaceSideView(UITextField& field, std::shared_ptr<UIView>& slot, std::shared_ptr<UIView> view) {
    if (slot == view) return;
    if (slot && slot->superview().get() == &field) slot->removeFromSuperview();
    slot = std::move(view);
    if (slot) field.addSubview(slot);
}
}  // namespace

UITextField::UITextField(CGRect frame) : UIControl(frame) { setOpaque(false); }

std::shared_ptr<UITextField> UITextField::self() { return std::static_pointer_cast<UITextField>(shared_from_this()); }

// The text is stored before the caret is placed because length() reads it. A caller that wants the
// caret elsewhere must move it afterwards, as userReplace does.
void UITextField::setText(std::string text) {
    text_ = std::move(text);
    selection_.placeCaret(length());
    setNeedsDisplay();
}

std::size_t UITextField::length() const { return UTF16Text::length(text_); }

void UITextField::setSelectedRange(NSRange range) {
    selection_.select(UTF16Text::wholeCharactersWithin(text_, range));
    setNeedsDisplay();
}

// Starts from the bounds and takes away what shows. In a bordered field 200 wide the room is x 7,
// width 186; a visible left view 20 wide makes it x 27, width 166; a clear button starting at x
// 170 then cuts the width to 143.
CGRect UITextField::textRect() const {
    CGRect room = CGRectInset(bounds(), borderStyle_ == UITextBorderStyleNone ? 0 : 7, 0);
    if (leftView_ && showsSideView(leftViewMode_)) {
        const CGFloat width = leftView_->frame().size.width;
        room.origin.x += width;
        room.size.width -= width;
    }
    if (rightView_ && showsSideView(rightViewMode_)) room.size.width -= rightView_->frame().size.width;
    if (TextFieldClearButton::shows(*this))
        room.size.width = std::min(room.size.width, TextFieldClearButton::room(*this).origin.x - room.origin.x);
    return room;
}

std::string UITextField::shownText() const {
    if (isSecureTextEntry() && !text_.empty()) {
        std::string dots;
        // Counts whole characters, not bytes or UTF-16 units, so an emoji of two units is still
        // one dot. That is why shownIndex and textIndexOf have to convert.
        for (std::size_t i = 0, n = UTF16Text::characters(text_).size(); i < n; ++i) dots += "\u2022";
        return dots;
    }
    // One UTF-16 unit each, so indexes into the text stay indexes into this.
    const std::size_t kept = text_.find_last_not_of(' ') + 1;
    // When the text is empty or all blanks, find_last_not_of gives npos and adding one wraps to 0,
    // so every blank is replaced. For "ab" followed by two blanks, kept is 2 and two no-break
    // spaces follow.
    std::string shown = text_.substr(0, kept);
    for (std::size_t i = kept; i < text_.size(); ++i) shown += "\u00A0";
    return shown;
}

// In a secure field holding "a", a two-unit emoji and "b", index 3 lies after two characters and
// so becomes 2. An index past the end counts as the end.
std::size_t UITextField::shownIndex(std::size_t index) const {
    if (!isSecureTextEntry()) return index;
    // One dot, one unit, for each character before the index.
    return UTF16Text::characters(UTF16Text::substring(text_, NSRange{0, std::min(index, length())})).size();
}

namespace {
// The text's index of the shown text's `shown` (a secure field shows each character as one dot).
std::size_t textIndexOf(const UITextField& field, std::size_t shown) {
    if (!field.isSecureTextEntry()) return shown;
    std::size_t index = 0;
    // Walks the characters until `shown` of them are passed, adding up their units: for "a", a
    // two-unit emoji and "b", shown 2 gives 1 + 2 = 3. A count beyond the last character ends at
    // the text's end.
    for (const auto& character : UTF16Text::characters(field.text())) {
        if (shown-- == 0) break;
        index += UTF16Text::length(character);
    }
    return index;
}

// Measured from the left whatever the field's own alignment, so positions count from the line's
// start; editedLineX adds the alignment itself.
TextSetting lineSetting(const UITextField& field) { return TextSetting{field.font(), 0, NSTextAlignment::Left}; }
}  // namespace

// The caret position after the last shown unit serves as the line's natural width. A line that
// fits resets the scroll, and alignments other than Center and Right start at the left of the
// room. This updates lineScroll_, so it is not a plain query.
CGFloat UITextField::editedLineX() {
    const CGRect room = textRect();
    const CGFloat width = room.size.width - kCaretWidth;
    const std::string shown = shownText();
    const TextSetting setting = lineSetting(*this);
    const CGFloat natural = TextPositions::caretRect(shown, setting, UTF16Text::length(shown)).origin.x;
    if (natural <= width) {
        lineScroll_ = 0;
        if (textAlignment_ == NSTextAlignment::Center) return room.origin.x + (width - natural) / 2;
        if (textAlignment_ == NSTextAlignment::Right) return room.origin.x + width - natural;
        return room.origin.x;
    }
    const CGFloat caret = TextPositions::caretRect(shown, setting, shownIndex(selection_.caret)).origin.x;
    // The caret is visible while the scroll lies between caret - width and caret. With width 100
    // and scroll 0, a caret at 180 moves the scroll to 80; going back to 120 leaves it at 80, and
    // going to 50 brings it to 50.
    lineScroll_ = std::clamp(lineScroll_, caret - width, caret);
    // Keeps the line from leaving unused room at its end after text is deleted: when the natural
    // width shrinks to 130 in a room of 100, the scroll can be 30 at most. The line is wider than
    // the room here, so the upper bound is above zero.
    lineScroll_ = std::clamp<CGFloat>(lineScroll_, 0, natural - width);
    return room.origin.x - lineScroll_;
}

// Takes the line's drawn start off the point, finds the nearest position in the shown text, and
// turns it back into an index of the real text.
std::size_t UITextField::characterIndexAtPoint(CGPoint point) {
    const CGFloat x = editedLineX();
    // One line: any height finds its characters.
    return textIndexOf(*this, TextPositions::indexAt(shownText(), lineSetting(*this), CGPointMake(point.x - x, 1)));
}

// Declines the touch unless the field is already editing, so the touch that starts editing does
// not also select. The caret placed here is where the selection of a following drag starts.
bool UITextField::beginTrackingWithTouch(const std::shared_ptr<UITouch>& touch) {
    if (!isFirstResponder() || !touch) return false;
    selecting_ = true;
    selection_.placeCaret(characterIndexAtPoint(touch->locationInView(self())));
    setNeedsDisplay();
    return true;
}

// Checks the first responder again on each move, because editing can end in the middle of a drag.
bool UITextField::continueTrackingWithTouch(const std::shared_ptr<UITouch>& touch) {
    if (!selecting_ || !isFirstResponder() || !touch) return false;
    selection_.extendTo(characterIndexAtPoint(touch->locationInView(self())));
    setNeedsDisplay();
    return true;
}

// The point where the touch lifts counts as one last move, so the selection reaches the finger's
// final place.
void UITextField::endTrackingWithTouch(const std::shared_ptr<UITouch>& touch) {
    // A tap ends here too: only a drag that began selecting selects.
    if (selecting_) continueTrackingWithTouch(touch);
    selecting_ = false;
}

// Ends the drag but leaves the selection as the last move made it.
void UITextField::cancelTrackingWithEvent() { selecting_ = false; }

// Drops the attributed placeholder, so the two forms cannot hold different strings.
void UITextField::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    attributedPlaceholder_.reset();
    setNeedsDisplay();
}

void UITextField::setAttributedPlaceholder(std::shared_ptr<NSAttributedString> placeholder) {
    // The string has to be read before the next line moves the pointer away.
    placeholder_ = placeholder ? placeholder->string() : std::string();
    attributedPlaceholder_ = std::move(placeholder);
    setNeedsDisplay();
}

// The default font is made on first use and kept apart from font_, so setting a null font goes
// back to it.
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

void UITextField::setLeftView(std::shared_ptr<UIView> view) {
    replaceSideView(*this, leftView_, std::move(view));
    placeSideViews();
}

void UITextField::setLeftViewMode(UITextFieldViewMode mode) {
    leftViewMode_ = mode;
    placeSideViews();
}

void UITextField::setRightView(std::shared_ptr<UIView> view) {
    replaceSideView(*this, rightView_, std::move(view));
    placeSideViews();
}

void UITextField::setRightViewMode(UITextFieldViewMode mode) {
    rightViewMode_ = mode;
    placeSideViews();
}

// The answer changes with first responder status, so whoever changes that status must call
// placeSideViews afterwards.
bool UITextField::showsSideView(UITextFieldViewMode mode) const {
    return mode == UITextFieldViewModeAlways || (mode == UITextFieldViewModeWhileEditing && isEditing()) ||
           (mode == UITextFieldViewModeUnlessEditing && !isEditing());
}

void UITextField::layoutSubviews() {
    UIControl::layoutSubviews();
    placeSideViews();
}

// Moves the views without resizing them and hides, rather than removes, those whose mode does not
// show them. In a field of 200 by 30, a 20 by 20 right view lands at x 180, y 5.
void UITextField::placeSideViews() {
    const CGRect box = bounds();
    if (leftView_) {
        const CGSize size = leftView_->frame().size;
        leftView_->setFrame(CGRectMake(box.origin.x, box.origin.y + (box.size.height - size.height) / 2, size.width,
                                       size.height));
        leftView_->setHidden(!showsSideView(leftViewMode_));
    }
    if (rightView_) {
        const CGSize size = rightView_->frame().size;
        rightView_->setFrame(CGRectMake(box.origin.x + box.size.width - size.width,
                                        box.origin.y + (box.size.height - size.height) / 2, size.width, size.height));
        rightView_->setHidden(!showsSideView(rightViewMode_));
    }
}

bool UITextField::keyboardHasKey(const std::string& character) const {
    const UIKeyboardType type = keyboardType();
    if (type != UIKeyboardTypeNumberPad && type != UIKeyboardTypeDecimalPad) return true;
    // Only the single bytes '0' to '9' pass; digits of other scripts take several bytes in UTF-8
    // and are refused.
    if (character.size() == 1 && character[0] >= '0' && character[0] <= '9') return true;
    return type == UIKeyboardTypeDecimalPad && character == ".";
}

void UITextField::showRefusal() {
    // The outline is saved only when no refusal is showing; otherwise a second refusal would save
    // the red outline as the one to restore.
    if (!refusalShown_) {
        outlineWidth_ = layer()->borderWidth();
        outlineColor_ = layer()->borderColor();
    }
    refusalShown_ = true;
    layer()->setBorderWidth(1.5);
    layer()->setBorderColor(UIColor::colorWithRed(0.9, 0.16, 0.16, 1));
    setNeedsDisplay();
    // Each refusal takes a number, and only the latest one's timer restores the outline. With
    // refusals at 0 and 0.4 seconds, the timer at 0.6 finds a newer number and leaves; the one at
    // 1.0 restores. The weak pointer keeps the timer from holding the field alive.
    const unsigned mine = ++refusals_;
    std::weak_ptr<UITextField> weak = self();
    dispatch_after_main(kRefusalSeconds, [weak, mine] {
        auto field = weak.lock();
        // A later refusal keeps the outline for its own moment.
        if (!field || field->refusals_ != mine) return;
        field->refusalShown_ = false;
        field->layer()->setBorderWidth(field->outlineWidth_);
        field->layer()->setBorderColor(field->outlineColor_);
        field->setNeedsDisplay();
    });
}

bool UITextField::canBecomeFirstResponder() const { return isEnabled(); }

// A field already editing returns true at once and keeps its selection, which lets
// UITextInputDriver call this before each key. Otherwise the delegate is asked before any state
// changes, and it is told only after the caret, accessory bar and side views are set up.
bool UITextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    auto me = self();
    if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(me)) return false;
    if (!UIControl::becomeFirstResponder()) return false;
    selection_.placeCaret(length());
    lineScroll_ = 0;
    accessoryHost_.show(inputAccessoryView_);
    setNeedsDisplay();  // the caret
    placeSideViews();
    if (auto d = delegate()) d->textFieldDidBeginEditing(me);
    sendActionsForControlEvents(UIControlEventEditingDidBegin);
    return true;
}

// A field that is not editing counts as resigned, and its delegate is not asked.
bool UITextField::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    auto me = self();
    if (auto d = delegate(); d && !d->textFieldShouldEndEditing(me)) return false;
    endEditingNow();
    return true;
}

// Ends editing without asking. First responder status is given up first, so the side views are
// placed for a field no longer editing and a repeated call does nothing.
void UITextField::endEditingNow() {
    if (!isFirstResponder()) return;
    UIControl::resignFirstResponder();
    accessoryHost_.hide();
    setNeedsDisplay();
    placeSideViews();
    auto me = self();
    if (auto d = delegate()) d->textFieldDidEndEditing(me);
    sendActionsForControlEvents(UIControlEventEditingDidEnd);
}

void UITextField::willMoveToWindow(UIWindow* newWindow) {
    if (!newWindow) endEditingNow();
}

// The range is widened to whole characters before the delegate sees it, so an edit cannot split a
// surrogate pair.
bool UITextField::userReplace(NSRange range, const std::string& replacement) {
    if (!isFirstResponder()) return false;
    NSRange whole = UTF16Text::wholeCharacters(text_, range);
    auto me = self();
    if (auto d = delegate(); d && !d->shouldChangeCharactersInRange(me, whole, replacement)) return false;
    // The delegate may have changed the text itself (and refused, or not):
    // the edit applies to the text as it is now, if the range still fits.
    if (!UTF16Text::contains(text_, whole)) return false;
    setText(UTF16Text::replacing(text_, whole, replacement));
    // setText has just put the caret at the end, so it is moved to follow the inserted text:
    // replacing {1, 2} of "hello" with "XYZ" gives "hXYZlo" with the caret at 4. The action goes
    // out after this, so its handlers see the final caret.
    selection_.placeCaret(std::min(whole.location + UTF16Text::length(replacement), length()));
    sendActionsForControlEvents(UIControlEventEditingChanged);
    return true;
}

// Without a delegate, return is accepted. Neither the text nor first responder status is changed
// here.
bool UITextField::userReturn() {
    auto me = self();
    bool accepted = true;
    if (auto d = delegate()) accepted = d->textFieldShouldReturn(me);
    if (accepted) sendActionsForControlEvents(UIControlEventEditingDidEndOnExit);
    return accepted;
}

// Goes through the driver so that editing begins first. The tap counts as taken even when the
// delegate refuses to begin or to clear.
bool UITextField::takeTapItself(CGPoint point) {
    if (!CGRectContainsPoint(TextFieldClearButton::room(*this), point)) return false;
    UITextInputDriver::tapClearButton(self());
    return true;
}

// An empty field asks no one and sends nothing. Clearing asks textFieldShouldClear, not
// shouldChangeCharactersInRange.
bool UITextField::userClear() {
    if (text_.empty()) return false;
    auto me = self();
    if (auto d = delegate(); d && !d->textFieldShouldClear(me)) return false;
    setText("");
    sendActionsForControlEvents(UIControlEventEditingChanged);
    return true;
}
