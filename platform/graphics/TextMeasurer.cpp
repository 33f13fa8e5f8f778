/*
 * Connects the hooks of TextPositions and TextMeasuring to TextLayout, UIFont and UIImage.
 * Measuring and caret lookups build a fresh layout from their arguments and drop it after one
 * answer, so the hooks share no state.
 */
#include "platform/graphics/TextMeasurer.h"

#include <cmath>
#include <memory>

#include "platform/graphics/TextLayout.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/TextMeasuring.h"
#include "platform/ui/TextPositions.h"

namespace {

CGSize measure(const std::string& text, const std::shared_ptr<UIFont>& font, CGFloat maxWidth, long numberOfLines) {
    TextStyle style;
    style.font = font;
    // A count of zero or less sets no limit, so the text wraps just as it does for 2 or more; a
    // count of 1 or an unbounded width turns wrapping off.
    bool wrap = numberOfLines != 1 && std::isfinite(maxWidth);
    style.lineBreakMode = wrap ? NSLineBreakMode::ByWordWrapping : NSLineBreakMode::ByTruncatingTail;
    TextLayout layout(text, style, std::isfinite(maxWidth) ? maxWidth : 0, wrap);
    CGSize size = layout.size();
    int lines = layout.lineCount();
    // Lines past the limit do not count (the lines of one font are equally high).
    if (numberOfLines > 0 && lines > numberOfLines)
        size.height = size.height * static_cast<CGFloat>(numberOfLines) / static_cast<CGFloat>(lines);
    return size;
}

// Set as drawn: wrapped in a box, or one line per paragraph without one.
std::unique_ptr<TextLayout> laidOut(const std::string& text, const TextSetting& setting) {
    TextStyle style;
    style.font = setting.font;
    style.alignment = setting.alignment;
    // Zero, negative, infinite and NaN widths all count as no box; the layout then gets a width of
    // 0 and does not wrap.
    const bool box = std::isfinite(setting.width) && setting.width > 0;
    if (!box) style.lineBreakMode = NSLineBreakMode::ByClipping;
    return std::make_unique<TextLayout>(text, style, box ? setting.width : 0, box);
}

}  // namespace

void installTextMeasurer() {
    // All three lookups go through laidOut, so for one text and setting the caret rectangle, the
    // byte at a point and the line range refer to the same line breaks.
    TextPositions::setLocator({
        [](const std::string& text, const TextSetting& setting, std::size_t byte) {
            return laidOut(text, setting)->caretRect(byte);
        },
        [](const std::string& text, const TextSetting& setting, CGPoint point) {
            return laidOut(text, setting)->byteAt(point);
        },
        [](const std::string& text, const TextSetting& setting, std::size_t byte) {
            return laidOut(text, setting)->lineAt(byte);
        },
    });
    TextMeasuring::setMeasurer(measure);
    TextMeasuring::setSystemFontMaker([](CGFloat pointSize, bool bold) {
        return bold ? UIFont::boldSystemFontOfSize(pointSize) : UIFont::systemFontOfSize(pointSize);
    });
    TextMeasuring::setImageSizer(
        [](const std::shared_ptr<UIImage>& image) { return image ? image->size() : CGSizeZero; });
    TextMeasuring::setImageNamer([](const std::string& name) { return UIImage::imageNamed(name); });
    TextMeasuring::setImageFileReader([](const std::string& path) { return UIImage::imageWithContentsOfFile(path); });
}
