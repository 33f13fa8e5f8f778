#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/ui/NSParagraphStyle.h"
#include "platform/ui/NSRange.h"
#include "platform/ui/UIGeometry.h"

class UIFont;  // the drawing library's font

// How a text is set: its font (nullptr: the system font of 12 points), the
// width its lines are broken at (not positive: no box, each paragraph on one
// line from the left) and its alignment in that width.
struct TextSetting {
    std::shared_ptr<UIFont> font;
    CGFloat width = 0;
    NSTextAlignment alignment = NSTextAlignment::Natural;
};

// Where the characters of a text stand as the drawing library sets it, for
// the caret of a text being edited: clicks, the keys that move it by lines,
// and scrolling it into view. The drawing library, which sits above this one,
// installs the locator (installTextMeasurer in platform/graphics), so a caret
// placed here stands where the text is drawn. Positions are from the box's
// top-left corner; indexes are UTF-16 units, and each found is a boundary
// between user-perceived characters.
class TextPositions {
public:
    // The hooks work in the UTF-8 bytes of a valid text.
    struct Locator {
        // The caret before byte `byte`: as high as its line, no width.
        std::function<CGRect(const std::string& text, const TextSetting& setting, std::size_t byte)> caretRect;
        // The caret position nearest to `point`.
        std::function<std::size_t(const std::string& text, const TextSetting& setting, CGPoint point)> byteAt;
        // The bytes [start, end) of the line (as set, wrapped) holding the
        // caret before `byte`, without the line break that ends it.
        std::function<std::pair<std::size_t, std::size_t>(const std::string& text, const TextSetting& setting,
                                                           std::size_t byte)>
            lineAt;
    };
    // An empty locator uninstalls.
    static void setLocator(Locator locator);

    // Without a locator: a zero rectangle.
    static CGRect caretRect(const std::string& text, const TextSetting& setting, std::size_t index);
    // Without a locator: the end of the text.
    static std::size_t indexAt(const std::string& text, const TextSetting& setting, CGPoint point);
    // The line holding the caret at `index`; without a locator: its paragraph.
    static NSRange lineAt(const std::string& text, const TextSetting& setting, std::size_t index);
};
