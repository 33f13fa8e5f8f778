/*
 * Answers each size question by building a temporary TextLayout and asking it for its size, so
 * nothing is kept between calls and every call pays for a full layout.
 */
#include "platform/graphics/TextMeasure.h"

#include "platform/graphics/TextLayout.h"

namespace {

bool wraps(NSLineBreakMode mode) {
    return mode == NSLineBreakMode::ByWordWrapping || mode == NSLineBreakMode::ByCharWrapping;
}

}  // namespace

CGSize TextMeasure::sizeWithAttributes(const std::string& text, const TextStyle& style) {
    return TextLayout(text, style, 0, false).size();
}

CGSize TextMeasure::sizeWithFont(const std::string& text, const std::shared_ptr<UIFont>& font, CGFloat maxWidth,
                                 NSLineBreakMode lineBreakMode) {
    TextStyle style;
    style.font = font;
    style.lineBreakMode = lineBreakMode;
    return TextLayout(text, style, maxWidth, wraps(lineBreakMode)).size();
}

CGRect TextMeasure::boundingRectWithSize(const std::string& text, CGSize size, unsigned options,
                                         const TextStyle& style) {
    bool lineFragments = (options & NSStringDrawingUsesLineFragmentOrigin) != 0;
    // TextLayout takes a width of 0 as no box, so without the option a size of 200 x 50 has no
    // influence and each paragraph stays on one line.
    CGFloat width = lineFragments ? size.width : 0;
    CGSize used = TextLayout(text, style, width, lineFragments && wraps(style.lineBreakMode)).size();
    return CGRect{{0, 0}, used};
}
