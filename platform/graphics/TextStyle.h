#pragma once
#include <memory>

#include "platform/graphics/UIFont.h"
#include "platform/ui/NSParagraphStyle.h"
#include "platform/ui/UIColor.h"

// Options of boundingRectWithSize. Without UsesLineFragmentOrigin the text is
// laid out as one line, whatever the width.
enum NSStringDrawingOptions : unsigned {
    NSStringDrawingUsesLineFragmentOrigin = 1u << 0,
    NSStringDrawingUsesFontLeading = 1u << 1,
    NSStringDrawingUsesDeviceMetrics = 1u << 3,
    NSStringDrawingTruncatesLastVisibleLine = 1u << 5,
};

// What the text attributes of a drawing or measuring call carry: the font,
// the foreground colour and the paragraph style, flattened into one value.
struct TextStyle {
    std::shared_ptr<UIFont> font;            // nullptr: the system font of 12 points
    std::shared_ptr<UIColor> color;          // nullptr: black
    NSTextAlignment alignment = NSTextAlignment::Natural;
    NSLineBreakMode lineBreakMode = NSLineBreakMode::ByWordWrapping;
    CGFloat lineSpacing = 0;                 // extra space between lines
    CGFloat firstLineHeadIndent = 0;         // leading inset of the first line
    CGFloat headIndent = 0;                  // leading inset of the other lines
    // Positive: the line's end measured from the leading edge; zero or
    // negative: an inset from the trailing edge (-4 stops 4 points short).
    CGFloat tailIndent = 0;
};
