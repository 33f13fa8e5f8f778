#pragma once
#include <array>
#include <string>
#include <vector>

#include <cairo.h>

#include "platform/ui/UIGeometry.h"

class TextLayout;
typedef struct _PangoGlyphItem PangoGlyphItem;

// Texts of several layouts shown together: one cairo text operation for each
// font and colour, rather than one for each line of each text. A document
// surface records, analyses and replays every operation of a page, so a table
// row costs it as much as one text. The glyphs, their positions and the text
// they stand for are those TextLayout::draw shows.
class GlyphRun {
public:
    using Color = std::array<double, 4>;  // red, green, blue, alpha

    GlyphRun() = default;
    ~GlyphRun();
    GlyphRun(const GlyphRun&) = delete;
    GlyphRun& operator=(const GlyphRun&) = delete;

    // Adds what `layout` draws with its box's top-left corner at `origin`
    // through `cr` (TextLayout::draw, lines below `maxHeight` left out but the
    // first). False, with nothing added, for a text only draw can show
    // (right-to-left runs, characters the fonts lack).
    bool add(cairo_t* cr, const TextLayout& layout, CGPoint origin, CGFloat maxHeight, const Color& color);
    bool empty() const { return groups_.empty(); }
    // Shows what was added through `cr` (each colour's alpha times `alpha`;
    // the context's state is kept), and empties the run.
    void show(cairo_t* cr, double alpha = 1);

private:
    struct Group {
        cairo_scaled_font_t* font;  // referenced while the group lives
        Color color;
        std::string text;
        std::vector<cairo_glyph_t> glyphs;
        std::vector<cairo_text_cluster_t> clusters;
    };
    Group& groupFor(cairo_scaled_font_t* font, const Color& color);
    void clear();
    // The glyphs of one run of a line, its first at (baseX, baseY), and its text.
    static void appendRun(Group& group, const char* text, const PangoGlyphItem& run, double baseX, double baseY);

    std::vector<Group> groups_;
};
