/*
 * Draws a one-colour side view of a vehicle into a box with cairo. The shape picks a fixed set of
 * points, built once and shared by later calls, which is mapped from its grid to the box. Body,
 * cut-outs and wheels are composed in a separate group, and only the finished group is painted on
 * the caller's context.
 */
#include "platform/graphics/VehicleSilhouettes.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

using Point = std::pair<double, double>;
using Outline = std::initializer_list<Point>;

// Drawn on a 24-unit square, as the font's icons are, wheels standing on y 19.
struct Drawing {
    // An initializer_list owns nothing: its points last as long as the Drawing they initialise, so
    // each Drawing must be static.
    Outline body;
    std::initializer_list<Outline> windows;
    // Wheel centres along x; the utility drawing alone replaces them, with 5 and 18.5.
    double rearWheel = 6.5;
    double frontWheel = 18;
};

const Drawing& drawingOf(VehicleSilhouette shape) {
    // Vehicles face left.
    static const Drawing sedan{{{1, 16.5}, {1, 12.5}, {2, 11.6}, {5.5, 11}, {8.5, 7.2}, {15, 7.2}, {18, 11}, {22, 11.6}, {23, 12.6}, {23, 16.5}},
                               {{{9.2, 8.3}, {11.4, 8.3}, {11.4, 10.9}, {7.2, 10.9}}, {{12.6, 8.3}, {14.5, 8.3}, {16.6, 10.9}, {12.6, 10.9}}}};
    static const Drawing hatchback{{{1.5, 16.5}, {1.5, 12.2}, {2.5, 11.4}, {6, 10.8}, {9, 6.8}, {20.5, 6.8}, {22.5, 10.5}, {22.5, 16.5}},
                                   {{{9.7, 7.9}, {13.6, 7.9}, {13.6, 10.7}, {7.6, 10.7}}, {{14.8, 7.9}, {19.8, 7.9}, {21.1, 10.7}, {14.8, 10.7}}}};
    static const Drawing twoDoor{{{1, 16.5}, {1, 13.2}, {2, 12.3}, {7.5, 11.6}, {11, 8.4}, {15, 8.4}, {19.5, 11.6}, {22.5, 12.2}, {23, 13.2}, {23, 16.5}},
                                 {{{11.6, 9.4}, {14.6, 9.4}, {17.4, 11.5}, {9.6, 11.5}}}};
    static const Drawing pickup{{{1, 16.5}, {1, 12.3}, {2, 11.4}, {4.5, 11}, {6.8, 6.6}, {12.5, 6.6}, {12.5, 10.8}, {23, 10.8}, {23, 16.5}},
                                {{{7.5, 7.7}, {11.3, 7.7}, {11.3, 10.8}, {5.8, 10.8}}}};
    static const Drawing utility{{{1, 16.5}, {1, 11.5}, {2.8, 8}, {7.5, 8}, {7.5, 4}, {23, 4}, {23, 16.5}},
                                 {{{3.6, 9.1}, {6.4, 9.1}, {6.4, 11.6}, {2.4, 11.6}}},
                                 5, 18.5};
    // No windows to cut: the windscreen post is traced by the body outline itself, which drops
    // back to y 11 behind it.
    static const Drawing convertible{{{1, 16.5}, {1, 12.3}, {2, 11.5}, {7, 11}, {9.6, 7.2}, {10.6, 7.2}, {8.6, 11}, {14, 11}, {14.8, 8.8}, {16.2, 8.8}, {16.2, 11}, {22, 11}, {23, 12}, {23, 16.5}},
                                     {}};
    switch (shape) {
    case VehicleSilhouette::Sedan: return sedan;
    case VehicleSilhouette::Hatchback: return hatchback;
    case VehicleSilhouette::TwoDoor: return twoDoor;
    case VehicleSilhouette::PickupTruck: return pickup;
    case VehicleSilhouette::UtilityTruck: return utility;
    case VehicleSilhouette::Convertible: return convertible;
    }
    // Reached only by a number cast to the enum that matches none of its values.
    return sedan;
}

void polygon(cairo_t* cr, Outline points) {
    bool first = true;
    for (const auto& [x, y] : points) {
        if (first) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
        first = false;
    }
    cairo_close_path(cr);
}

void wheel(cairo_t* cr, double x, double radius) {
    // Without a new sub-path, cairo_arc would join the circle by a line to the shape before it.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, 16.5, radius, 0, 2 * 3.14159265358979);
}

}  // namespace

void drawVehicleSilhouette(cairo_t* cr, VehicleSilhouette shape, CGRect box, std::uint32_t rgb) {
    const Drawing& d = drawingOf(shape);
    // On the font's 24-unit grid, but side views are long and low: they take
    // the grid's whole width, a unit lower so they sit in its middle.
    const double factor = std::min(box.size.width, box.size.height) / 23.0;
    cairo_save(cr);
    // A 69 by 46 box gives factor 2 and a left margin of 11.5. After the half-unit shift, a body
    // from x 1 to 23 covers 12.5 to 56.5, leaving 12.5 on both sides.
    cairo_translate(cr, box.origin.x + (box.size.width - 23 * factor) / 2,
                    box.origin.y + (box.size.height - 23 * factor) / 2);
    // Both sides of the box must be above zero, since cairo puts the context in an error state for
    // a scale of 0.
    cairo_scale(cr, factor, factor);
    cairo_translate(cr, -0.5, 0.5);
    // CLEAR erases whatever lies beneath it; inside the group that is only the body, so the
    // picture behind shows through the holes.
    cairo_push_group(cr);
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0);
    polygon(cr, d.body);
    cairo_fill(cr);
    // Windows and a ring of air round each wheel are cut out of the body.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (const auto& window : d.windows) polygon(cr, window);
    wheel(cr, d.rearWheel, 3.1);
    wheel(cr, d.frontWheel, 3.1);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // The source colour is still set. Radius 2.2 inside the cleared 3.1 leaves a ring 0.9 units
    // wide.
    wheel(cr, d.rearWheel, 2.2);
    wheel(cr, d.frontWheel, 2.2);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}
