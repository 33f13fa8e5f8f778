#include "platform/ui/UITextView.h"

#include <algorithm>

#include "platform/ui/TextMeasuring.h"
#include "platform/ui/UTF16Text.h"

namespace {
constexpr CGFloat kDefaultFontSize = 12;
}

UITextView::UITextView(CGRect frame) : UIScrollView(frame) {}

std::shared_ptr<UITextView> UITextView::self() { return std::static_pointer_cast<UITextView>(shared_from_this()); }

void UITextView::setText(std::string text) {
    text_ = std::move(text);
    updateContentSize();
    setNeedsDisplay();
}

std::size_t UITextView::length() const { return UTF16Text::length(text_); }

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

void UITextView::setEditable(bool editable) {
    editable_ = editable;
    if (!editable) endEditingNow();
}

void UITextView::setDelegate(std::weak_ptr<UITextViewDelegate> delegate) {
    UIScrollView::setDelegate(delegate);
    textDelegate_ = std::move(delegate);
}

CGFloat UITextView::textHeight(const std::string& text) const {
    // Measured at the width the lines are drawn in.
    CGFloat width =
        bounds().size.width - textContainerInset_.left - textContainerInset_.right - 2 * kLineFragmentPadding;
    return TextMeasuring::sizeOfText(text, font(), width > 0 ? width : 1, 0).height;
}

void UITextView::updateContentSize() {
    setContentSize(
        CGSizeMake(bounds().size.width, textHeight(text_) + textContainerInset_.top + textContainerInset_.bottom));
}

void UITextView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    updateContentSize();
}

void UITextView::scrollRangeToVisible(NSRange range) {
    std::size_t size = length();
    std::size_t end = std::min(range.location, size);
    end += std::min(range.length, size - end);
    std::string upToEnd = UTF16Text::substring(text_, NSRange{0, end});
    // The line holding the range's end (the text up to there, less one line),
    // with the container's insets around it so that the first and last lines
    // show their margins too.
    CGFloat bottom = textContainerInset_.top + textHeight(upToEnd);
    CGFloat line = textHeight("X");
    CGFloat top = std::max<CGFloat>(0, bottom - line - textContainerInset_.top);
    updateContentSize();
    scrollRectToVisible(CGRectMake(0, top, bounds().size.width, bottom + textContainerInset_.bottom - top), false);
}

bool UITextView::canBecomeFirstResponder() const { return editable_; }

bool UITextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    auto me = self();
    if (auto d = delegate(); d && !d->textViewShouldBeginEditing(me)) return false;
    if (!UIScrollView::becomeFirstResponder()) return false;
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
    if (!UTF16Text::contains(text_, whole)) return false;
    setText(UTF16Text::replacing(text_, whole, replacement));
    if (auto d = delegate()) d->textViewDidChange(me);
    return true;
}
