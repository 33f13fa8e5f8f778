#pragma once
#include <limits>
#include <memory>
#include <string>

#include "platform/graphics/TextStyle.h"
#include "platform/ui/UIGeometry.h"

// Text metrics as the platform's string drawing gives them: sizes in points,
// unrounded (callers round up where they need whole points).
class TextMeasure {
public:
    // The size of the text on one line per paragraph (sizeWithAttributes).
    static CGSize sizeWithAttributes(const std::string& text, const TextStyle& style);

    // The size of the text set in `maxWidth`: wrapped at word boundaries (or
    // characters) for the wrapping modes, one truncated line per paragraph for
    // the others. A width that is infinite or not positive means one line per
    // paragraph, unbounded.
    static CGSize sizeWithFont(const std::string& text, const std::shared_ptr<UIFont>& font,
                               CGFloat maxWidth = std::numeric_limits<CGFloat>::infinity(),
                               NSLineBreakMode lineBreakMode = NSLineBreakMode::ByWordWrapping);

    // The rectangle (origin 0, 0) the text needs in a box of `size`: with
    // NSStringDrawingUsesLineFragmentOrigin wrapped to the box's width, without
    // it on one line. The height is not cut to the box, as on the platform.
    static CGRect boundingRectWithSize(const std::string& text, CGSize size, unsigned options,
                                       const TextStyle& style);
};
