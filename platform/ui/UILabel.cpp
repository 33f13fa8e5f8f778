/*
 * Holds a label's text and style and measures the text for layout. Measuring goes by the plain
 * string and the label's own font, so attributes inside an attributed text do not change the size.
 */
#include "platform/ui/UILabel.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/TextMeasuring.h"

UILabel::UILabel(CGRect frame) : UIView(frame) {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

void UILabel::setText(std::string text) {
    text_ = std::move(text);
    attributedText_.reset();
    setNeedsDisplay();
}

void UILabel::setAttributedText(std::shared_ptr<NSAttributedString> text) {
    // The string is read before the pointer is moved away on the next line.
    text_ = text ? text->string() : std::string();
    attributedText_ = std::move(text);
    setNeedsDisplay();
}

std::shared_ptr<UIFont> UILabel::font() const {
    if (font_) return font_;
    // A null result is asked for again at the next call, so the font appears once measuring works.
    if (!defaultFont_) defaultFont_ = TextMeasuring::systemFontOfSize(kDefaultFontSize);
    return defaultFont_;
}

void UILabel::setFont(std::shared_ptr<UIFont> font) {
    font_ = std::move(font);
    setNeedsDisplay();
}

void UILabel::setTextColor(std::shared_ptr<UIColor> color) {
    textColor_ = color ? std::move(color) : UIColor::blackColor();
    setNeedsDisplay();
}

void UILabel::setTextAlignment(NSTextAlignment alignment) {
    textAlignment_ = alignment;
    setNeedsDisplay();
}

void UILabel::setNumberOfLines(long lines) {
    numberOfLines_ = lines < 0 ? 0 : lines;
    setNeedsDisplay();
}

void UILabel::setLineBreakMode(NSLineBreakMode mode) {
    lineBreakMode_ = mode;
    setNeedsDisplay();
}

void UILabel::setMinimumScaleFactor(CGFloat factor) {
    // NaN would pass through clamp, so a non-finite factor becomes 0; 1.5 becomes 1.
    minimumScaleFactor_ = std::isfinite(factor) ? std::clamp<CGFloat>(factor, 0, 1) : 0;
}

CGSize UILabel::sizeThatFits(CGSize size) const {
    CGFloat width = numberOfLines_ == 1 ? INFINITY : size.width;
    CGSize measured = TextMeasuring::sizeOfText(text_, font(), width, numberOfLines_);
    // A width of 40.2 becomes 41, since rounding down could cut the text.
    return CGSizeMake(std::ceil(measured.width), std::ceil(measured.height));
}
