#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/TextStyle.h"
#include "platform/ui/UIGeometry.h"

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoLayoutLine PangoLayoutLine;

// One laid-out text (pango at 72 dpi, so one unit is one point), shared by
// measuring and drawing so that a text drawn in the rectangle it was measured
// for breaks its lines at the same places. Metric hinting is off: widths then
// scale exactly with the font size and do not depend on the target surface.
// A stretch of the text, in UTF-8 bytes [start, end), set in its own font
// and colour (nullptr: the layout's style).
struct TextSpan {
    std::size_t start = 0;
    std::size_t end = 0;
    std::shared_ptr<UIFont> font;
    std::shared_ptr<UIColor> color;
};

class TextLayout {
public:
    // `width` is the box the text is set in; infinite or not positive: no box,
    // each paragraph on one line. `wrap` breaks lines at the box's width (a
    // word longer than a line is broken between characters); otherwise each
    // paragraph stays on one line, truncated or clipped by the line break mode.
    TextLayout(const std::string& text, const TextStyle& style, CGFloat width, bool wrap,
               const std::vector<TextSpan>& spans = {});
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // The space the text takes from the box's top-left corner (indents
    // included); zero for an empty text.
    CGSize size() const;
    int lineCount() const;
    // Where a caret after the last character stands, from the box's top-left
    // corner: as high as the line (an empty text has one of the font's height).
    CGRect caretRectAtEnd() const;
    // Where a caret before byte `byte` of the text stands, as caretRectAtEnd
    // (a byte inside a character counts as that character's start).
    CGRect caretRect(std::size_t byte) const;
    // The caret position (a byte between user-perceived characters) nearest
    // to `point`, from the box's top-left corner: left of a line its start,
    // right of it its end, above the text the first line, below it the last.
    std::size_t byteAt(CGPoint point) const;
    // The bytes [start, end) of the line holding the caret before `byte`,
    // without the break that ends it; a line broken by wrapping ends before
    // the space it was broken at, so a caret there stays on the line.
    std::pair<std::size_t, std::size_t> lineAt(std::size_t byte) const;
    // The rectangles that cover bytes [start, end) of the text, one for each
    // line they reach (a selection's highlight), from the box's top-left corner.
    std::vector<CGRect> rectsCovering(std::size_t start, std::size_t end) const;

    // Draws with the box's top-left corner at `origin` in the current colour
    // (the caller sets the source). Lines reaching below `maxHeight` are left
    // out, except the first.
    void draw(cairo_t* cr, CGPoint origin, CGFloat maxHeight) const;
    // Sets the text for drawing through `cr` (its target), as draw does
    // first. Setting a text costs as much as making it: a layout measured
    // after this and drawn through the same target, or drawn again and
    // again, is set once.
    void prepareFor(cairo_t* cr) const;

    // Family, style and size of the face actually loaded, e.g.
    // "DejaVu Sans Condensed Bold 18" (for checks that the mapping holds).
    std::string loadedFontDescription() const;

private:
    friend class GlyphRun;
    // Each line draw shows, with the current point of `cr` moved to where the
    // line's baseline starts.
    void forEachShownLine(cairo_t* cr, CGPoint origin, CGFloat maxHeight,
                          const std::function<void(PangoLayoutLine*)>& show) const;
    // `byte` moved back to the start of its character, within the text.
    int characterStart(std::size_t byte) const;
    PangoLayout* layout_ = nullptr;
    bool empty_ = true;
    // The target the text was last set for.
    mutable const void* preparedTarget_ = nullptr;
    CGFloat xOffset_ = 0;  // leading indent, plus alignment of an unwrapped, clipped line
};
