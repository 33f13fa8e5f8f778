#include "platform/maps/RoadTileDrawing.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/graphics/CGContext.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIGraphicsImageRenderer.h"
#include "platform/maps/RoadMapIndex.h"

namespace {

using F = RoadMapFeature;

struct Rgb {
    double r, g, b;
};

// The ground of a road tile: the plain ground of the map, without its grid.
constexpr Rgb kLand{0.93, 0.92, 0.89};
constexpr Rgb kCasing{0.66, 0.62, 0.56};
constexpr Rgb kLabel{0.24, 0.23, 0.21};
constexpr Rgb kColours[kRoadMapFeatureCount] = {
    {0.91, 0.57, 0.35},  // motorway
    {0.96, 0.72, 0.45},  // trunk
    {0.98, 0.78, 0.45},  // primary
    {0.99, 0.90, 0.56},  // secondary
    {1.00, 1.00, 1.00},  // tertiary
    {1.00, 1.00, 1.00},  // street
    {1.00, 1.00, 1.00},  // service
    {0.62, 0.50, 0.34},  // track
    {0.52, 0.50, 0.48},  // path
    {0.62, 0.76, 0.89},  // river
    {0.62, 0.76, 0.89},  // stream
    {0.67, 0.80, 0.93},  // water
    {0.78, 0.87, 0.72},  // wood
    {0.85, 0.91, 0.78},  // green
    {0.90, 0.88, 0.86},  // built
};
// Widths in points at zoom 13; they grow by a third a zoom step.
constexpr double kWidths[kRoadMapFeatureCount] = {5, 4.6, 4.2, 3.6, 3, 2.2, 1.4, 1.2, 1, 1.6, 0.9, 0, 0, 0, 0};
constexpr int kCasingZoom = 9;
constexpr double kLabelSize = 10;
constexpr double kLabelMargin = 8;  // from the tile's edges: a name is never cut by them
constexpr double kStraight = 0.15;  // radians a road may turn under its name

void setColour(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

double widthOf(F feature, int zoom) {
    return std::clamp(kWidths[static_cast<int>(feature)] * std::pow(1.33, zoom - 13), 0.6, 24.0);
}

// The first zoom a road's name is written at.
int labelZoomOf(F feature) {
    if (feature <= F::Secondary) return 12;
    if (feature == F::Tertiary) return 13;
    if (feature == F::Street) return 15;
    return 99;
}

// Tile points of the tile's fixed-point world coordinates.
struct TileFrame {
    std::uint64_t originX, originY;
    double pointsPerUnit;
    CGPoint at(std::uint32_t x, std::uint32_t y) const {
        return {(double(x) - double(originX)) * pointsPerUnit, (double(y) - double(originY)) * pointsPerUnit};
    }
};

// The way's line, leaving out points closer than half a pixel to the last one.
void addWay(cairo_t* cr, const RoadMapIndex::Way& way, const TileFrame& frame, double closest, bool closed) {
    CGPoint last = frame.at(way.points[0], way.points[1]);
    cairo_move_to(cr, last.x, last.y);
    for (std::uint32_t p = 1; p < way.pointCount; ++p) {
        const CGPoint next = frame.at(way.points[2 * p], way.points[2 * p + 1]);
        if (p + 1 < way.pointCount && std::abs(next.x - last.x) < closest && std::abs(next.y - last.y) < closest)
            continue;
        cairo_line_to(cr, next.x, next.y);
        last = next;
    }
    if (closed) cairo_close_path(cr);
}

// The part of the segment a→b inside the rectangle (Liang-Barsky); false when none.
bool clip(CGPoint& a, CGPoint& b, CGRect r) {
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const std::array<std::pair<double, double>, 4> edges = {{{-dx, a.x - r.origin.x},
                                                              {dx, CGRectGetMaxX(r) - a.x},
                                                              {-dy, a.y - r.origin.y},
                                                              {dy, CGRectGetMaxY(r) - a.y}}};
    for (const auto& [p, q] : edges) {
        if (p == 0) {
            if (q < 0) return false;
            continue;
        }
        const double t = q / p;
        if (p < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const CGPoint from = a;
    a = {from.x + t0 * dx, from.y + t0 * dy};
    b = {from.x + t1 * dx, from.y + t1 * dy};
    return true;
}

// The layout road names are set in: bold, kLabelSize points.
class LabelLayout {
public:
    explicit LabelLayout(cairo_t* cr) : layout_(pango_cairo_create_layout(cr)) {
        PangoContext* context = pango_layout_get_context(layout_);
        pango_cairo_context_set_resolution(context, 72);
        // Placed in a tile, written on a map of another scale: the width must not depend on the surface.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_layout_context_changed(layout_);
        const auto font = UIFont::boldSystemFontOfSize(kLabelSize);
        PangoFontDescription* desc = pango_font_description_new();
        pango_font_description_set_family(desc, font->face().family.c_str());
        pango_font_description_set_weight(desc, static_cast<PangoWeight>(font->face().weight));
        pango_font_description_set_absolute_size(desc, kLabelSize * PANGO_SCALE);
        pango_layout_set_font_description(layout_, desc);
        pango_font_description_free(desc);
    }
    ~LabelLayout() { g_object_unref(layout_); }
    LabelLayout(const LabelLayout&) = delete;
    LabelLayout& operator=(const LabelLayout&) = delete;

    // Sets the text; its width and height in points.
    CGSize set(const std::string& text) {
        pango_layout_set_text(layout_, text.c_str(), static_cast<int>(text.size()));
        PangoRectangle ink, logical;
        pango_layout_get_extents(layout_, &ink, &logical);
        return CGSizeMake(double(logical.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE);
    }
    // The label in a white halo, dark letters.
    void draw(cairo_t* cr, const RoadLabel& label) {
        set(label.text);
        cairo_save(cr);
        cairo_translate(cr, label.centre.x, label.centre.y);
        cairo_rotate(cr, label.angle);
        cairo_move_to(cr, -label.width / 2, -label.height / 2);
        pango_cairo_layout_path(cr, layout_);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_set_line_width(cr, 3);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        setColour(cr, kLabel);
        cairo_fill(cr);
        cairo_restore(cr);
    }

private:
    PangoLayout* layout_;
};

class Labels {
public:
    explicit Labels(cairo_t* cr) : layout_(cr) {}

    // Places the name along the way's longest straight stretch inside the
    // tile, when it is long enough and free.
    void place(const RoadMapIndex::Way& way, const TileFrame& frame) {
        const std::string text(way.name);
        const CGSize size = layout_.set(text);
        const double width = size.width, height = size.height;
        const CGRect inside = CGRectMake(kLabelMargin, kLabelMargin, RoadTileDrawing::kTileSize - 2 * kLabelMargin,
                                         RoadTileDrawing::kTileSize - 2 * kLabelMargin);
        // Pieces that go on in nearly the same direction make one straight stretch:
        // a road is mapped in many short pieces.
        double best = 0;
        CGPoint from{}, to{}, runFrom{}, runTo{};
        double runAngle = 0;
        bool inRun = false;
        for (std::uint32_t p = 1; p < way.pointCount; ++p) {
            CGPoint a = frame.at(way.points[2 * p - 2], way.points[2 * p - 1]);
            CGPoint b = frame.at(way.points[2 * p], way.points[2 * p + 1]);
            if (!clip(a, b, inside)) {
                inRun = false;
                continue;
            }
            if (std::hypot(b.x - a.x, b.y - a.y) < 1e-6) continue;
            const double angle = std::atan2(b.y - a.y, b.x - a.x);
            const bool goesOn = inRun && std::hypot(a.x - runTo.x, a.y - runTo.y) < 1e-6 &&
                                std::abs(std::remainder(angle - runAngle, 2 * std::numbers::pi)) < kStraight;
            if (goesOn) {
                runTo = b;
            } else {
                runFrom = a;
                runTo = b;
                runAngle = angle;
                inRun = true;
            }
            const double length = std::hypot(runTo.x - runFrom.x, runTo.y - runFrom.y);
            if (length > best) {
                best = length;
                from = runFrom;
                to = runTo;
            }
        }
        if (best < width + 6) return;
        double angle = std::atan2(to.y - from.y, to.x - from.x);
        if (angle > std::numbers::pi / 2) angle -= std::numbers::pi;
        if (angle <= -std::numbers::pi / 2) angle += std::numbers::pi;
        const CGPoint centre{(from.x + to.x) / 2, (from.y + to.y) / 2};
        const double across = std::abs(std::cos(angle)) * width + std::abs(std::sin(angle)) * height;
        const double down = std::abs(std::sin(angle)) * width + std::abs(std::cos(angle)) * height;
        const CGRect box = CGRectMake(centre.x - across / 2, centre.y - down / 2, across, down);
        if (std::any_of(taken_.begin(), taken_.end(), [&](const CGRect& r) { return CGRectIntersectsRect(r, box); }))
            return;
        taken_.push_back(box);
        placed.push_back({text, centre, angle, width, height});
    }

    std::vector<RoadLabel> placed;

private:
    LabelLayout layout_;
    std::vector<CGRect> taken_;
};

}  // namespace

namespace RoadTileDrawing {

RoadTile draw(const RoadMapIndex& index, const MapTileKey& key, int scale) {
    RoadTile tile;
    if (key.z < 0 || key.z > 30) return tile;
    const int shift = 32 - key.z;
    const TileFrame frame{std::uint64_t(key.x) << shift, std::uint64_t(key.y) << shift,
                          kTileSize / std::ldexp(1.0, shift)};
    // Lines reach a little beyond their points: ways just outside still show their edges.
    const std::uint64_t margin = static_cast<std::uint64_t>(32 / frame.pointsPerUnit);
    const std::uint64_t span = std::uint64_t(1) << shift;
    const std::uint64_t minX = frame.originX > margin ? frame.originX - margin : 0;
    const std::uint64_t minY = frame.originY > margin ? frame.originY - margin : 0;
    const std::uint64_t maxX = frame.originX + span + margin, maxY = frame.originY + span + margin;
    if (!index.covers(minX, minY, maxX, maxY)) return tile;

    std::array<std::vector<std::uint32_t>, kRoadMapFeatureCount> ways;
    for (int f = 0; f < kRoadMapFeatureCount; ++f) {
        const auto feature = static_cast<F>(f);
        if (key.z < minimumZoomOf(feature)) continue;
        std::vector<std::uint32_t> near;
        index.waysNear(feature, key.z, static_cast<std::uint32_t>(key.x), static_cast<std::uint32_t>(key.y), near);
        for (auto w : near) {
            const auto way = index.way(w);
            if (way.maxX >= minX && way.minX <= maxX && way.maxY >= minY && way.minY <= maxY) ways[f].push_back(w);
        }
    }
    const double closest = 0.5 / scale;
    tile.image = UIGraphicsImageRenderer(CGSizeMake(kTileSize, kTileSize), scale).imageWithActions([&](CGContext& context) {
        cairo_t* cr = context.cairo();
        setColour(cr, kLand);
        cairo_paint(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Land use under water, water under roads.
        for (F area : {F::Built, F::Green, F::Wood, F::Water}) {
            setColour(cr, kColours[static_cast<int>(area)]);
            for (auto w : ways[static_cast<int>(area)]) addWay(cr, index.way(w), frame, closest, true);
            cairo_fill(cr);
        }
        for (F line : {F::Stream, F::River}) {
            setColour(cr, kColours[static_cast<int>(line)]);
            cairo_set_line_width(cr, widthOf(line, key.z));
            for (auto w : ways[static_cast<int>(line)]) addWay(cr, index.way(w), frame, closest, false);
            cairo_stroke(cr);
        }
        // Minor roads first, so the major ones pass over them.
        const bool cased = key.z >= kCasingZoom;
        for (int pass = cased ? 0 : 1; pass < 2; ++pass)
            for (int f = static_cast<int>(F::Path); f >= static_cast<int>(F::Motorway); --f) {
                const auto feature = static_cast<F>(f);
                if (ways[f].empty()) continue;
                const bool dashed = feature == F::Track || feature == F::Path;
                if (pass == 0 && dashed) continue;
                const double width = widthOf(feature, key.z);
                setColour(cr, pass == 0 ? kCasing : kColours[f]);
                cairo_set_line_width(cr, pass == 0 ? width + (key.z < 13 ? 1.0 : 1.5) : width);
                const double dashes[] = {3 * width, 2 * width};
                cairo_set_dash(cr, dashes, dashed ? 2 : 0, 0);
                for (auto w : ways[f]) addWay(cr, index.way(w), frame, closest, false);
                cairo_stroke(cr);
            }
        cairo_set_dash(cr, nullptr, 0, 0);
        Labels labels(cr);
        for (int f = static_cast<int>(F::Motorway); f <= static_cast<int>(F::Street); ++f) {
            if (key.z < labelZoomOf(static_cast<F>(f))) continue;
            for (auto w : ways[f]) {
                const auto way = index.way(w);
                if (!way.name.empty()) labels.place(way, frame);
            }
        }
        tile.labels = std::move(labels.placed);
    });
    // Drawn here, on the worker: laying out and outlining names is far too slow for every frame.
    if (!tile.labels.empty())
        tile.labelImage = UIGraphicsImageRenderer(CGSizeMake(kTileSize, kTileSize), scale).imageWithActions([&](CGContext& context) {
            LabelLayout layout(context.cairo());
            for (const auto& label : tile.labels) layout.draw(context.cairo(), label);
        });
    return tile;
}

}  // namespace RoadTileDrawing
