#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "platform/ui/UIGeometry.h"

class UIFont;   // the drawing library's font
class UIImage;  // the drawing library's image

// The measuring the views need from the drawing library, which sits above
// this one: text sizes for sizeThatFits, the system font for views that have
// no font set, and image sizes. The drawing library installs the hooks
// (installTextMeasurer in platform/graphics); until then text measures as
// nothing, there is no default font and images have no size.
class TextMeasuring {
public:
    // The size of `text` in `font` (nullptr: the system font) set in
    // `maxWidth` (infinite: unbounded, one line per paragraph), with at most
    // `numberOfLines` lines (0: no limit; 1: one line, never wrapped).
    using Measurer = std::function<CGSize(const std::string& text, const std::shared_ptr<UIFont>& font,
                                          CGFloat maxWidth, long numberOfLines)>;
    using SystemFontMaker = std::function<std::shared_ptr<UIFont>(CGFloat pointSize, bool bold)>;
    using ImageSizer = std::function<CGSize(const std::shared_ptr<UIImage>& image)>;
    using ImageNamer = std::function<std::shared_ptr<UIImage>(const std::string& name)>;
    using ImageFileReader = std::function<std::shared_ptr<UIImage>(const std::string& path)>;

    // A null hook uninstalls.
    static void setMeasurer(Measurer measurer);
    static void setSystemFontMaker(SystemFontMaker maker);
    static void setImageSizer(ImageSizer sizer);
    static void setImageNamer(ImageNamer namer);
    static void setImageFileReader(ImageFileReader reader);

    // Zero for an empty text or without a measurer; a width that is not
    // positive means unbounded.
    static CGSize sizeOfText(const std::string& text, const std::shared_ptr<UIFont>& font,
                             CGFloat maxWidth = std::numeric_limits<CGFloat>::infinity(), long numberOfLines = 0);
    // Nullptr without a maker.
    static std::shared_ptr<UIFont> systemFontOfSize(CGFloat pointSize, bool bold = false);
    // Zero for a null image or without a sizer.
    static CGSize sizeOfImage(const std::shared_ptr<UIImage>& image);
    // The application's image of that name (UIImage::imageNamed); nullptr
    // without a namer.
    static std::shared_ptr<UIImage> imageNamed(const std::string& name);
    // The image a file holds, decoded (UIImage::imageWithContentsOfFile);
    // nullptr when it holds none or without a reader.
    static std::shared_ptr<UIImage> imageWithContentsOfFile(const std::string& path);
};
