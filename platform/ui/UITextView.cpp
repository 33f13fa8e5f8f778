/*
 * Keeps an editable wrapped text with one selection and converts between UTF-16 indices and points
 * in the scrolled content. TextPositions and TextMeasuring do the measuring relative to the text's
 * own corner, so methods here add or take off textOrigin(). An edit by the user enters through
 * userReplace, which asks the delegate, sets the text, places the caret, scrolls and then reports.
 * Editing starts in becomeFirstResponder and finishes in endEditingNow, whether or not the
 * delegate had a say.
 */
#include "platform/ui/UITextView.h"

#include <algorithm>

#include "platform/ui/TextMeasuring.h"
#include "platform/ui/TextPositions.h"
#include "platform/ui/UTF16Text.h"

namespace {
constexpr CGFloat kDefaultFontSize = 12;
}

UITextView::UITextView(CGRect frame) : UIScrollView(frame) {}

// Needs a view already owned by a shared_ptr, so it cannot be used from the constructor.
std::shared_ptr<UITextView> UITextView::self() { return std::static_pointer_cast<UITextView>(shared_from_this()); }

// The caret is placed after text_ is replaced because length() counts the new text. No delegate is
// asked or told here; userReplace does that around this call.
void UITextView::setText(std::string text) {
    text_ = std::move(text);
    selection_.placeCaret(length());
    updateContentSize();
    setNeedsDisplay();
}

std::size_t UITextView::length() const { return UTF16Text::length(text_); }

// The range is fitted to the present text, so set the text first: a later setText puts a caret in
// place of the selection.
void UITextView::setSelectedRange(NSRange range) {
    selection_.select(UTF16Text::wholeCharactersWithin(text_, range));
    setNeedsDisplay();
}

CGPoint UITextView::textOrigin() const {
    return CGPointMake(textContainerInset_.left + kLineFragmentPadding, textContainerInset_.top);
}

// With the default insets a view 320 wide leaves 320 - 0 - 0 - 2 * 5 = 310. The result can be
// negative in a narrow view; settingOf and textHeight raise it to 1.
CGFloat UITextView::textWidth() const {
    return bounds().size.width - textContainerInset_.left - textContainerInset_.right - 2 * kLineFragmentPadding;
}

namespace {
// Caret rectangles, hit-testing and line ranges all take their setting from here, so they agree on
// where the lines break.
TextSetting settingOf(const UITextView& view) {
    // A box too narrow for any text still breaks lines (one character each).
    return TextSetting{view.font(), std::max<CGFloat>(1, view.textWidth()), view.textAlignment()};
}
}  // namespace

CGRect UITextView::caretRectForIndex(std::size_t index) const {
    CGRect caret = TextPositions::caretRect(text_, settingOf(*this), index);
    const CGPoint origin = textOrigin();
    caret.origin.x += origin.x;
    caret.origin.y += origin.y;
    return caret;
}

// The reverse shift of caretRectForIndex: with the default insets the origin is (5, 8), so the
// point (25, 18) is looked up as (20, 10).
std::size_t UITextView::characterIndexAtPoint(CGPoint point) const {
    const CGPoint origin = textOrigin();
    return TextPositions::indexAt(text_, settingOf(*this), CGPointMake(point.x - origin.x, point.y - origin.y));
}

// The refusal outside editing matters to UITouchDriver::beginDrag, which then tries to scroll the
// view instead.
bool UITextView::beginSelecting(CGPoint point) {
    if (!isFirstResponder()) return false;
    selection_.placeCaret(characterIndexAtPoint(point));
    setNeedsDisplay();
    return true;
}

void UITextView::selectTo(CGPoint point) {
    if (!isFirstResponder()) return;
    selection_.extendTo(characterIndexAtPoint(point));
    setNeedsDisplay();
}

void UITextView::selectionMoved() {
    setNeedsDisplay();
    scrollRangeToVisible(NSRange{selection_.caret, 0});
}

NSRange UITextView::lineAt(std::size_t index) const { return TextPositions::lineAt(text_, settingOf(*this), index); }

// Looks half a line beyond the caret's line at the same x. A caret at y 8 and 14 high looks down
// at 22 + 7 = 29 and up at 8 - 7 = 1; the latter is above an origin at y 8, so there is no line
// above.
std::optional<std::size_t> UITextView::indexOnNextLine(std::size_t index, bool below) const {
    const CGRect caret = caretRectForIndex(index);
    if (caret.size.height <= 0) return std::nullopt;
    const CGFloat y = below ? CGRectGetMaxY(caret) + caret.size.height / 2 : caret.origin.y - caret.size.height / 2;
    const CGPoint origin = textOrigin();
    if (y < origin.y) return std::nullopt;
    const std::size_t found = characterIndexAtPoint(CGPointMake(caret.origin.x, y));
    // Below the last line the nearest position is still on it.
    if (caretRectForIndex(found).origin.y == caret.origin.y) return std::nullopt;
    return found;
}

// The default font is made on first use and kept apart from font_, so setFont(nullptr) brings it
// back.
std::shared_ptr<UIFont> UITextView::font() const {
    if (font_) return font_;
    if (!defaultFont_) defaultFont_ = TextMeasuring::systemFontOfSize(kDefaultFontSize);
    return defaultFont_;
}

void UITextView::setFont(std::shared_ptr<UIFont> font) {
    font_ = std::move(font);
    updateContentSize();
    setNeedsDisplay();
}

void UITextView::setTextColor(std::shared_ptr<UIColor> color) {
    textColor_ = color ? std::move(color) : UIColor::blackColor();
    setNeedsDisplay();
}

void UITextView::setTextContainerInset(UIEdgeInsets insets) {
    textContainerInset_ = insets;
    updateContentSize();
}

// The flag changes first, so a delegate told of the end cannot make the view first responder
// again.
void UITextView::setEditable(bool editable) {
    editable_ = editable;
    if (!editable) endEditingNow();
}

// The base class gets a copy before the pointer is moved into textDelegate_, which keeps the type
// that delegate() returns.
void UITextView::setDelegate(std::weak_ptr<UITextViewDelegate> delegate) {
    UIScrollView::setDelegate(delegate);
    textDelegate_ = std::move(delegate);
}

CGFloat UITextView::textHeight(const std::string& text) const {
    return TextMeasuring::sizeOfText(text, font(), std::max<CGFloat>(1, textWidth()), 0).height;
}

// The content is as wide as the view, so only its height follows the text: 30 points of text with
// the default insets make 46.
void UITextView::updateContentSize() {
    setContentSize(
        CGSizeMake(bounds().size.width, textHeight(text_) + textContainerInset_.top + textContainerInset_.bottom));
}

// A new width wraps the text differently, so the content height is measured again at each layout.
void UITextView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    updateContentSize();
}

void UITextView::scrollRangeToVisible(NSRange range) {
    std::size_t size = length();
    std::size_t end = std::min(range.location, size);
    // Clamped piece by piece, so location + length is never added and cannot overflow: with 10
    // units, {4, 20} ends at 4 + min(20, 6) = 10.
    end += std::min(range.length, size - end);
    // The line holding the range's end, with the container's insets around
    // it so that the first and last lines show their margins too.
    const CGRect line = caretRectForIndex(end);
    const CGFloat top = std::max<CGFloat>(0, line.origin.y - textContainerInset_.top);
    const CGFloat bottom = CGRectGetMaxY(line) + textContainerInset_.bottom;
    updateContentSize();
    scrollRectToVisible(CGRectMake(0, top, bounds().size.width, bottom - top), false);
}

bool UITextView::canBecomeFirstResponder() const { return editable_; }

// The delegate is asked before anything changes and told once the caret and the accessory view are
// in place. It is fetched anew for the second call, as the first may have replaced it.
bool UITextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    auto me = self();
    if (auto d = delegate(); d && !d->textViewShouldBeginEditing(me)) return false;
    if (!UIScrollView::becomeFirstResponder()) return false;
    selection_.placeCaret(length());
    accessoryHost_.show(inputAccessoryView_);
    setNeedsDisplay();  // the caret
    if (auto d = delegate()) d->textViewDidBeginEditing(me);
    return true;
}

bool UITextView::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (auto d = delegate(); d && !d->textViewShouldEndEditing(self())) return false;
    endEditingNow();
    return true;
}

// Cannot be refused, unlike resignFirstResponder. The base class is called by name to skip the
// override and its question, and the early return keeps the delegate from hearing of one end
// twice.
void UITextView::endEditingNow() {
    if (!isFirstResponder()) return;
    UIScrollView::resignFirstResponder();
    accessoryHost_.hide();
    setNeedsDisplay();
    if (auto d = delegate()) d->textViewDidEndEditing(self());
}

void UITextView::willMoveToWindow(UIWindow* newWindow) {
    if (!newWindow) endEditingNow();
}

bool UITextView::userReplace(NSRange range, const std::string& replacement) {
    if (!isFirstResponder() || !editable_) return false;
    NSRange whole = UTF16Text::wholeCharacters(text_, range);
    auto me = self();
    if (auto d = delegate(); d && !d->shouldChangeTextInRange(me, whole, replacement)) return false;
    // The delegate may have changed the text while being asked, so the range is checked again: {5,
    // 3} no longer fits a text cut to 4 units.
    if (!UTF16Text::contains(text_, whole)) return false;
    setText(UTF16Text::replacing(text_, whole, replacement));
    // setText left the caret at the end of the text; it belongs after the inserted part. Replacing
    // {2, 3} with two units puts it at 2 + 2 = 4.
    selection_.placeCaret(std::min(whole.location + UTF16Text::length(replacement), length()));
    // The line being typed into stays in view.
    scrollRangeToVisible(NSRange{selection_.caret, 0});
    if (auto d = delegate()) d->textViewDidChange(me);
    return true;
}
