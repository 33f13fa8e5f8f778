#include "platform/graphics/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

PangoContext* newContext() {
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    pango_cairo_context_set_resolution(context, 72);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    // Whole-pixel glyph positions would make widths jump between sizes.
    pango_context_set_round_glyph_positions(context, FALSE);
    return context;
}

PangoFontDescription* newDescription(const std::shared_ptr<UIFont>& given) {
    auto font = given ? given : UIFont::systemFontOfSize(12);
    const FontFace& face = font->face();
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, face.family.c_str());
    pango_font_description_set_weight(desc, static_cast<PangoWeight>(face.weight));
    pango_font_description_set_style(desc, face.oblique ? PANGO_STYLE_OBLIQUE : PANGO_STYLE_NORMAL);
    // DejaVu's condensed faces declare themselves semi-condensed.
    pango_font_description_set_stretch(desc, face.condensed ? PANGO_STRETCH_SEMI_CONDENSED : PANGO_STRETCH_NORMAL);
    pango_font_description_set_absolute_size(desc, font->pointSize() * PANGO_SCALE);
    return desc;
}

constexpr CGFloat kDefaultTabInterval = 28;

int toPango(CGFloat points) {
    // Clamped so that huge boxes cannot overflow pango's integer units.
    constexpr CGFloat kLimit = 1e6;
    return static_cast<int>(std::lround(std::clamp(points, -kLimit, kLimit) * PANGO_SCALE));
}

bool hasBox(CGFloat width) { return std::isfinite(width) && width > 0; }

guint16 channel(double value) { return static_cast<guint16>(std::lround(std::clamp(value, 0.0, 1.0) * 65535)); }

// Each span's font and colour as pango attributes over its bytes.
void applySpans(PangoLayout* layout, const std::vector<TextSpan>& spans, std::size_t textBytes) {
    if (spans.empty()) return;
    PangoAttrList* list = pango_attr_list_new();
    auto add = [list, textBytes](PangoAttribute* attribute, const TextSpan& span) {
        attribute->start_index = static_cast<guint>(std::min(span.start, textBytes));
        attribute->end_index = static_cast<guint>(std::min(span.end, textBytes));
        pango_attr_list_insert(list, attribute);
    };
    for (const auto& span : spans) {
        if (span.end <= span.start) continue;
        if (span.font) {
            PangoFontDescription* desc = newDescription(span.font);
            add(pango_attr_font_desc_new(desc), span);
            pango_font_description_free(desc);
        }
        if (span.color) {
            add(pango_attr_foreground_new(channel(span.color->red()), channel(span.color->green()),
                                          channel(span.color->blue())),
                span);
            add(pango_attr_foreground_alpha_new(channel(span.color->alpha())), span);
        }
    }
    pango_layout_set_attributes(layout, list);
    pango_attr_list_unref(list);
}

}  // namespace

TextLayout::TextLayout(const std::string& text, const TextStyle& style, CGFloat width, bool wrap,
                       const std::vector<TextSpan>& spans) {
    PangoContext* context = newContext();
    layout_ = pango_layout_new(context);
    g_object_unref(context);

    // Invalid UTF-8 would make pango complain and drop the text; show it as
    // replacement characters instead.
    gchar* valid = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
    pango_layout_set_text(layout_, valid, -1);
    applySpans(layout_, spans, std::char_traits<char>::length(valid));
    g_free(valid);
    empty_ = text.empty();

    PangoFontDescription* desc = newDescription(style.font);
    pango_layout_set_font_description(layout_, desc);
    pango_font_description_free(desc);
    pango_layout_set_spacing(layout_, toPango(std::max<CGFloat>(0, style.lineSpacing)));
    // Tabs stop every 28 points as the platform's default paragraph has them;
    // pango's own stops, eight spaces apart, would send a caret after a tab
    // far beyond the text.
    PangoTabArray* tabs = pango_tab_array_new_with_positions(1, FALSE, PANGO_TAB_LEFT, toPango(kDefaultTabInterval));
    pango_layout_set_tabs(layout_, tabs);
    pango_tab_array_free(tabs);

    // Pango indents only the first line; a hanging indent (the other lines
    // further in) is a negative indent, and both sit right of the lead.
    CGFloat lead = std::min(style.firstLineHeadIndent, style.headIndent);
    pango_layout_set_indent(layout_, toPango(style.firstLineHeadIndent - style.headIndent));
    xOffset_ = lead;

    bool box = hasBox(width);
    CGFloat available = 0;
    if (box) {
        CGFloat lineEnd = style.tailIndent > 0 ? style.tailIndent : width + style.tailIndent;
        available = std::max<CGFloat>(1, lineEnd - lead);
    }

    PangoAlignment align = PANGO_ALIGN_LEFT;
    if (style.alignment == NSTextAlignment::Center) align = PANGO_ALIGN_CENTER;
    if (style.alignment == NSTextAlignment::Right) align = PANGO_ALIGN_RIGHT;
    pango_layout_set_alignment(layout_, align);
    pango_layout_set_justify(layout_, style.alignment == NSTextAlignment::Justified);

    if (!box) return;
    if (wrap) {
        pango_layout_set_width(layout_, toPango(available));
        pango_layout_set_wrap(layout_, style.lineBreakMode == NSLineBreakMode::ByCharWrapping
                                           ? PANGO_WRAP_CHAR
                                           : PANGO_WRAP_WORD_CHAR);
        return;
    }
    PangoEllipsizeMode ellipsize = PANGO_ELLIPSIZE_NONE;
    if (style.lineBreakMode == NSLineBreakMode::ByTruncatingHead) ellipsize = PANGO_ELLIPSIZE_START;
    if (style.lineBreakMode == NSLineBreakMode::ByTruncatingMiddle) ellipsize = PANGO_ELLIPSIZE_MIDDLE;
    // A one-line text that would otherwise wrap is cut short at its end.
    if (style.lineBreakMode == NSLineBreakMode::ByTruncatingTail ||
        style.lineBreakMode == NSLineBreakMode::ByWordWrapping ||
        style.lineBreakMode == NSLineBreakMode::ByCharWrapping) {
        ellipsize = PANGO_ELLIPSIZE_END;
    }
    if (ellipsize != PANGO_ELLIPSIZE_NONE) {
        pango_layout_set_width(layout_, toPango(available));
        pango_layout_set_ellipsize(layout_, ellipsize);
        return;
    }
    // Clipping: the line keeps its natural width and is placed by hand.
    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    CGFloat natural = static_cast<CGFloat>(logical.width) / PANGO_SCALE;
    if (align == PANGO_ALIGN_CENTER) xOffset_ += (available - natural) / 2;
    if (align == PANGO_ALIGN_RIGHT) xOffset_ += available - natural;
}

TextLayout::~TextLayout() {
    if (layout_) g_object_unref(layout_);
}

CGSize TextLayout::size() const {
    if (empty_) return {0, 0};
    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    CGFloat right = static_cast<CGFloat>(logical.x + logical.width) / PANGO_SCALE;
    return {std::max<CGFloat>(0, xOffset_ + right), static_cast<CGFloat>(logical.height) / PANGO_SCALE};
}

CGRect TextLayout::caretRectAtEnd() const { return caretRect(std::strlen(pango_layout_get_text(layout_))); }

int TextLayout::characterStart(std::size_t byte) const {
    const char* text = pango_layout_get_text(layout_);
    const std::size_t size = std::strlen(text);
    if (byte >= size) return static_cast<int>(size);
    return static_cast<int>(g_utf8_find_prev_char(text, text + byte + 1) - text);
}

CGRect TextLayout::caretRect(std::size_t byte) const {
    PangoRectangle at;
    pango_layout_get_cursor_pos(layout_, characterStart(byte), &at, nullptr);
    return CGRectMake(xOffset_ + static_cast<CGFloat>(at.x) / PANGO_SCALE, static_cast<CGFloat>(at.y) / PANGO_SCALE, 0,
                      static_cast<CGFloat>(at.height) / PANGO_SCALE);
}

std::size_t TextLayout::byteAt(CGPoint point) const {
    if (empty_) return 0;
    int index = 0;
    int trailing = 0;
    pango_layout_xy_to_index(layout_, toPango(point.x - xOffset_), toPango(point.y), &index, &trailing);
    // `trailing` counts the characters of a grapheme whose far half was hit.
    const char* text = pango_layout_get_text(layout_);
    const char* at = text + index;
    for (int i = 0; i < trailing && *at; ++i) at = g_utf8_next_char(at);
    return static_cast<std::size_t>(at - text);
}

std::pair<std::size_t, std::size_t> TextLayout::lineAt(std::size_t byte) const {
    const int index = characterStart(byte);
    int number = 0;
    pango_layout_index_to_line_x(layout_, index, FALSE, &number, nullptr);
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout_, number);
    if (!line) return {0, 0};
    const auto start = static_cast<std::size_t>(line->start_index);
    std::size_t end = start + static_cast<std::size_t>(line->length);
    const char* text = pango_layout_get_text(layout_);
    const bool wrapped = number + 1 < pango_layout_get_line_count(layout_) && end > start && text[end] != '\n' &&
                         text[end] != '\r' && text[end] != '\0';
    // A wrapped line's end is the next line's start: the caret stops before the space it was broken at.
    if (wrapped && g_unichar_isspace(g_utf8_get_char(g_utf8_find_prev_char(text, text + end))))
        end = static_cast<std::size_t>(g_utf8_find_prev_char(text, text + end) - text);
    return {start, end};
}

std::vector<CGRect> TextLayout::rectsCovering(std::size_t start, std::size_t end) const {
    std::vector<CGRect> rects;
    const int from = characterStart(start);
    const int to = characterStart(end);
    if (empty_ || to <= from) return rects;
    const char* text = pango_layout_get_text(layout_);
    PangoLayoutIter* iter = pango_layout_get_iter(layout_);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        const int lineStart = line->start_index;
        const int lineEnd = lineStart + line->length;
        if (to <= lineStart || from > lineEnd) continue;
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        const CGFloat top = static_cast<CGFloat>(logical.y) / PANGO_SCALE;
        const CGFloat height = static_cast<CGFloat>(logical.height) / PANGO_SCALE;
        const int first = std::max(from, lineStart);
        const int last = std::min(to, lineEnd);
        if (first < last) {
            int* ranges = nullptr;
            int count = 0;
            pango_layout_line_get_x_ranges(line, first, last, &ranges, &count);
            for (int i = 0; i < count; ++i) {
                const CGFloat left = static_cast<CGFloat>(ranges[2 * i]) / PANGO_SCALE;
                const CGFloat right = static_cast<CGFloat>(ranges[2 * i + 1]) / PANGO_SCALE;
                rects.push_back(CGRectMake(xOffset_ + left, top, right - left, height));
            }
            g_free(ranges);
        }
        // A selected line break shows as a little room after the line's last character.
        if (to > lineEnd && (text[lineEnd] == '\n' || text[lineEnd] == '\r')) {
            const CGFloat right = static_cast<CGFloat>(logical.x + logical.width) / PANGO_SCALE;
            rects.push_back(CGRectMake(xOffset_ + right, top, height / 3, height));
        }
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return rects;
}

int TextLayout::lineCount() const { return empty_ ? 0 : pango_layout_get_line_count(layout_); }

void TextLayout::draw(cairo_t* cr, CGPoint origin, CGFloat maxHeight) const {
    if (empty_) return;
    prepareFor(cr);
    cairo_save(cr);
    forEachShownLine(cr, origin, maxHeight, [cr](PangoLayoutLine* line) { pango_cairo_show_layout_line(cr, line); });
    cairo_restore(cr);
}

void TextLayout::forEachShownLine(cairo_t* cr, CGPoint origin, CGFloat maxHeight,
                                  const std::function<void(PangoLayoutLine*)>& show) const {
    PangoLayoutIter* iter = pango_layout_get_iter(layout_);
    bool first = true;
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        CGFloat bottom = static_cast<CGFloat>(logical.y + logical.height) / PANGO_SCALE;
        // Half a point of slack: a height measured for this text fits all of it.
        if (!first && bottom > maxHeight + 0.5) break;
        first = false;
        CGFloat baseline = static_cast<CGFloat>(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE;
        cairo_move_to(cr, origin.x + xOffset_ + static_cast<CGFloat>(logical.x) / PANGO_SCALE, origin.y + baseline);
        show(pango_layout_iter_get_line_readonly(iter));
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
}

void TextLayout::prepareFor(cairo_t* cr) const {
    // The layout takes the target's font options, not its transform: the
    // glyphs come out the same either way (hinting is off), but under a
    // scaled transform pango sets a line that holds no text a scale's part as
    // high, so blank lines would shrink between measuring and drawing.
    const void* target = cairo_get_target(cr);
    if (target == preparedTarget_) return;
    preparedTarget_ = target;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    pango_cairo_update_context(cr, pango_layout_get_context(layout_));
    cairo_restore(cr);
    pango_layout_context_changed(layout_);
}

std::string TextLayout::loadedFontDescription() const {
    PangoContext* context = pango_layout_get_context(layout_);
    const PangoFontDescription* wanted = pango_layout_get_font_description(layout_);
    PangoFont* font = pango_context_load_font(context, wanted);
    if (!font) return {};
    PangoFontDescription* loaded = pango_font_describe(font);
    char* text = pango_font_description_to_string(loaded);
    std::string result = text ? text : "";
    g_free(text);
    pango_font_description_free(loaded);
    g_object_unref(font);
    return result;
}

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps its font caches until the process ends and frees them
// through paths the leak checker cannot follow; Routino's router does not free
// its search when it finds no route (a few KiB each time). Neither is a leak of
// ours. One list for the process, here, where every program links it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libroutino.so\n"; }
#endif
