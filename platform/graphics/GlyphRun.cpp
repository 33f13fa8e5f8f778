/*
 * Gathers the glyphs of several text layouts and shows them with one cairo call for each pair of
 * font and colour. add first checks that a layout can be handled, then walks its shown lines and
 * files each run under a group; show draws the groups in the order they were created and empties
 * the run. Positions are kept in the user space of the context given to add, so show needs the
 * same transformation in force.
 */
#include "platform/graphics/GlyphRun.h"

#include <pango/pangocairo.h>

#include "platform/graphics/TextLayout.h"

namespace {
// Glyphs pango leaves out when it draws: empty ones, and the space a font lacks.
bool leftOut(PangoGlyph glyph) { return glyph == PANGO_GLYPH_EMPTY || glyph == (0x20 | PANGO_GLYPH_UNKNOWN_FLAG); }

// Whether pango draws the line glyph by glyph from its fonts alone: left to
// right, every glyph in its font (pango draws a box for a missing one).
bool drawsPlainly(PangoLayoutLine* line) {
    for (GSList* l = line->runs; l; l = l->next) {
        auto* run = static_cast<PangoGlyphItem*>(l->data);
        // An odd embedding level marks a right-to-left run.
        if (run->item->analysis.level & 1) return false;
        if (!PANGO_IS_CAIRO_FONT(run->item->analysis.font)) return false;
        const PangoGlyphString* glyphs = run->glyphs;
        for (int i = 0; i < glyphs->num_glyphs; ++i) {
            PangoGlyph glyph = glyphs->glyphs[i].glyph;
            if ((glyph & PANGO_GLYPH_UNKNOWN_FLAG) && !leftOut(glyph)) return false;
        }
    }
    return true;
}
}  // namespace

GlyphRun::~GlyphRun() { clear(); }

void GlyphRun::clear() {
    // Gives back the reference groupFor took; show and the destructor both end here, so each
    // group's font is released once.
    for (auto& group : groups_) cairo_scaled_font_destroy(group.font);
    groups_.clear();
}

// Fonts are matched by address, not by description. The returned reference holds only until the
// next group is added, since growing the vector can move the groups.
GlyphRun::Group& GlyphRun::groupFor(cairo_scaled_font_t* font, const Color& color) {
    for (auto& group : groups_)
        if (group.font == font && group.color == color) return group;
    groups_.push_back(Group{cairo_scaled_font_reference(font), color, {}, {}, {}});
    return groups_.back();
}

bool GlyphRun::add(cairo_t* cr, const TextLayout& layout, CGPoint origin, CGFloat maxHeight, const Color& color) {
    if (layout.empty_) return true;
    layout.prepareFor(cr);
    PangoLayout* pango = layout.layout_;
    // Every line is checked before the first glyph is stored, so a refusal leaves the groups as
    // they were and the caller can draw the whole layout another way.
    for (GSList* l = pango_layout_get_lines_readonly(pango); l; l = l->next)
        if (!drawsPlainly(static_cast<PangoLayoutLine*>(l->data))) return false;

    const char* text = pango_layout_get_text(pango);
    layout.forEachShownLine(cr, origin, maxHeight, [&](PangoLayoutLine* line) {
        // The line starts where draw moves to, as cairo keeps that point.
        double lineX, lineY;
        cairo_get_current_point(cr, &lineX, &lineY);
        cairo_new_path(cr);
        // Runs and glyphs placed as pango's cairo renderer places them.
        int xOff = 0;
        for (GSList* l = line->runs; l; l = l->next) {
            auto* run = static_cast<PangoGlyphItem*>(l->data);
            int width = pango_glyph_string_get_width(run->glyphs);
            xOff += run->start_x_offset;
            double baseX = lineX + static_cast<double>(xOff) / PANGO_SCALE;
            // Pango counts a run's y offset upwards while cairo's y grows downwards, hence the
            // minus sign. Both offsets are in pango units, 1024 to one user unit.
            double baseY = lineY + static_cast<double>(-run->y_offset) / PANGO_SCALE;
            cairo_scaled_font_t* font = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font));
            appendRun(groupFor(font, color), text, *run, baseX, baseY);
            xOff += width + run->end_x_offset;
        }
    });
    return true;
}

void GlyphRun::appendRun(Group& group, const char* text, const PangoGlyphItem& run, double baseX, double baseY) {
    const PangoGlyphString* glyphs = run.glyphs;
    // The run's text with one cluster for each group of glyphs standing for it.
    PangoGlyphItemIter clusters;
    if (pango_glyph_item_iter_init_start(&clusters, const_cast<PangoGlyphItem*>(&run), text)) {
        do {
            int shown = 0;
            for (int i = clusters.start_glyph; i < clusters.end_glyph; ++i)
                if (!leftOut(glyphs->glyphs[i].glyph)) ++shown;
            // Cairo wants the clusters' byte and glyph counts to add up to the totals passed in
            // show. Left-out glyphs are therefore not counted: a one-byte space with an empty
            // glyph becomes {1, 0}.
            group.clusters.push_back({clusters.end_index - clusters.start_index, shown});
        } while (pango_glyph_item_iter_next_cluster(&clusters));
    }
    group.text.append(text + run.item->offset, run.item->length);
    int xPosition = 0;
    for (int i = 0; i < glyphs->num_glyphs; ++i) {
        const PangoGlyphInfo& glyph = glyphs->glyphs[i];
        if (!leftOut(glyph.glyph)) {
            double x = baseX + static_cast<double>(xPosition + glyph.geometry.x_offset) / PANGO_SCALE;
            double y = glyph.geometry.y_offset == 0 ? baseY
                                                    : baseY + static_cast<double>(glyph.geometry.y_offset) / PANGO_SCALE;
            group.glyphs.push_back({glyph.glyph, x, y});
        }
        // Left-out glyphs still take up their width, otherwise the text after a space would move
        // left.
        xPosition += glyph.geometry.width;
    }
}

void GlyphRun::show(cairo_t* cr, double alpha) {
    for (const auto& group : groups_) {
        if (group.glyphs.empty()) continue;
        cairo_save(cr);
        cairo_set_source_rgba(cr, group.color[0], group.color[1], group.color[2], group.color[3] * alpha);
        cairo_set_scaled_font(cr, group.font);
        // Zero flags mean that the clusters map to the glyphs in forward order, which holds
        // because add refuses right-to-left runs.
        cairo_show_text_glyphs(cr, group.text.data(), static_cast<int>(group.text.size()), group.glyphs.data(),
                               static_cast<int>(group.glyphs.size()), group.clusters.data(),
                               static_cast<int>(group.clusters.size()), cairo_text_cluster_flags_t(0));
        cairo_restore(cr);
    }
    clear();
}
