#pragma once
#include <memory>
#include <string>

#include "platform/ui/NSAttributedString.h"
#include "platform/ui/NSParagraphStyle.h"
#include "platform/ui/UIView.h"

class UIFont;  // the drawing library's font

// One or more lines of read-only text. Takes no touches unless told to (as on
// the platform). Sizes come from the drawing library's measurer (TextMeasuring).
class UILabel : public UIView {
public:
    static constexpr CGFloat kDefaultFontSize = 17;

    explicit UILabel(CGRect frame = CGRectZero);

    const std::string& text() const { return text_; }
    // Plain text: the attributed text goes.
    void setText(std::string text);
    // The attributed text last set; nullptr after setText.
    const std::shared_ptr<NSAttributedString>& attributedText() const { return attributedText_; }
    // The text becomes its string; nullptr clears both.
    void setAttributedText(std::shared_ptr<NSAttributedString> text);

    // The system font of 17 points unless one was set (nullptr only while the
    // drawing library has not installed its measuring hooks).
    std::shared_ptr<UIFont> font() const;
    // Nullptr goes back to the system font.
    void setFont(std::shared_ptr<UIFont> font);
    // Black unless set; nullptr goes back to black.
    const std::shared_ptr<UIColor>& textColor() const { return textColor_; }
    void setTextColor(std::shared_ptr<UIColor> color);
    NSTextAlignment textAlignment() const { return textAlignment_; }
    void setTextAlignment(NSTextAlignment alignment);
    // 1 by default; 0 means as many as the text needs. Negative reads as 0.
    long numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(long lines);
    // Truncating the tail by default.
    NSLineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(NSLineBreakMode mode);
    // A one-line text too wide for the label is drawn smaller, down to
    // minimumScaleFactor of the font's size (0: as small as it takes).
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSizeToFitWidth_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts) { adjustsFontSizeToFitWidth_ = adjusts; }
    CGFloat minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(CGFloat factor);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    // The text's size, rounded up to whole points: on one line for a one-line
    // label (whatever `size` is), else wrapped to `size`'s width (unbounded when
    // not positive) and cut to numberOfLines. Zero for an empty text.
    CGSize sizeThatFits(CGSize size) const override;
    CGSize intrinsicContentSize() const { return sizeThatFits(CGSizeZero); }

private:
    std::string text_;
    std::shared_ptr<NSAttributedString> attributedText_;
    std::shared_ptr<UIFont> font_;
    mutable std::shared_ptr<UIFont> defaultFont_;
    std::shared_ptr<UIColor> textColor_ = UIColor::blackColor();
    NSTextAlignment textAlignment_ = NSTextAlignment::Natural;
    long numberOfLines_ = 1;
    NSLineBreakMode lineBreakMode_ = NSLineBreakMode::ByTruncatingTail;
    bool adjustsFontSizeToFitWidth_ = false;
    CGFloat minimumScaleFactor_ = 0;
    bool enabled_ = true;
};
