/*
 * Passes questions about text, fonts and images on to functions installed at run time. The setters
 * store these hooks in one shared set, and each query calls its own hook or gives zero or null
 * when that hook is absent.
 */
#include "platform/ui/TextMeasuring.h"

#include <cmath>

namespace {
struct Hooks {
    TextMeasuring::Measurer measurer;
    TextMeasuring::SystemFontMaker fontMaker;
    TextMeasuring::ImageSizer imageSizer;
    TextMeasuring::ImageNamer imageNamer;
    TextMeasuring::ImageFileReader imageFileReader;
};

// Built on first use, so a setter called during static initialisation already finds it
// constructed.
Hooks& hooks() {
    static Hooks installed;
    return installed;
}
}  // namespace

void TextMeasuring::setMeasurer(Measurer measurer) { hooks().measurer = std::move(measurer); }

void TextMeasuring::setSystemFontMaker(SystemFontMaker maker) { hooks().fontMaker = std::move(maker); }

void TextMeasuring::setImageSizer(ImageSizer sizer) { hooks().imageSizer = std::move(sizer); }

void TextMeasuring::setImageNamer(ImageNamer namer) { hooks().imageNamer = std::move(namer); }

void TextMeasuring::setImageFileReader(ImageFileReader reader) { hooks().imageFileReader = std::move(reader); }

CGSize TextMeasuring::sizeOfText(const std::string& text, const std::shared_ptr<UIFont>& font, CGFloat maxWidth,
                                 long numberOfLines) {
    if (text.empty() || !hooks().measurer) return CGSizeZero;
    // NaN, zero, negative and infinite widths all become infinity, so the measurer gets either a
    // positive finite width or infinity.
    if (!std::isfinite(maxWidth) || maxWidth <= 0) maxWidth = std::numeric_limits<CGFloat>::infinity();
    // A negative line limit is passed as 0, no limit, so the measurer needs no case for it.
    return hooks().measurer(text, font, maxWidth, numberOfLines < 0 ? 0 : numberOfLines);
}

std::shared_ptr<UIFont> TextMeasuring::systemFontOfSize(CGFloat pointSize, bool bold) {
    return hooks().fontMaker ? hooks().fontMaker(pointSize, bold) : nullptr;
}

CGSize TextMeasuring::sizeOfImage(const std::shared_ptr<UIImage>& image) {
    if (!image || !hooks().imageSizer) return CGSizeZero;
    return hooks().imageSizer(image);
}

std::shared_ptr<UIImage> TextMeasuring::imageNamed(const std::string& name) {
    return hooks().imageNamer ? hooks().imageNamer(name) : nullptr;
}

std::shared_ptr<UIImage> TextMeasuring::imageWithContentsOfFile(const std::string& path) {
    return hooks().imageFileReader ? hooks().imageFileReader(path) : nullptr;
}
