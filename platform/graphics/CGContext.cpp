/*
 * Draws paths, images and text through one cairo context. cairo holds the transform, clip, line
 * width and current path, while state_ holds the fill, the stroke and the alpha, so saving and
 * restoring must move both together. Colours reach cairo only when something is painted, because
 * images and text replace cairo's source in between. The image calls first set a transform in
 * which one unit is one stored pixel and then share paintImage. A transparency layer sends drawing
 * to a cairo group until its end lays the group down with the alpha kept at its begin.
 */
#include "platform/graphics/CGContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/graphics/GlyphRun.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIColor.h"

namespace {

constexpr double kPi = std::numbers::pi;

bool isWrapping(NSLineBreakMode mode) {
    return mode == NSLineBreakMode::ByWordWrapping || mode == NSLineBreakMode::ByCharWrapping;
}

// The stored pixel (u, v) lands at (xx u + xy v + x0, yx u + yy v + y0) of the
// upright picture, whose size swaps for the sideways orientations.
cairo_matrix_t orientationMatrix(UIImageOrientation o, double w, double h) {
    // cairo_matrix_init takes xx, yx, xy, yy, x0, y0 in that order. For Left, a stored picture 4
    // wide and 2 high sends (u, v) to (v, 4 - u), so the stored corner (4, 0) becomes the top left
    // of an upright picture 2 wide and 4 high.
    cairo_matrix_t m;
    switch (o) {
        case UIImageOrientation::Up: cairo_matrix_init(&m, 1, 0, 0, 1, 0, 0); break;
        case UIImageOrientation::Down: cairo_matrix_init(&m, -1, 0, 0, -1, w, h); break;
        case UIImageOrientation::Left: cairo_matrix_init(&m, 0, -1, 1, 0, 0, w); break;
        case UIImageOrientation::Right: cairo_matrix_init(&m, 0, 1, -1, 0, h, 0); break;
        case UIImageOrientation::UpMirrored: cairo_matrix_init(&m, -1, 0, 0, 1, w, 0); break;
        case UIImageOrientation::DownMirrored: cairo_matrix_init(&m, 1, 0, 0, -1, 0, h); break;
        case UIImageOrientation::LeftMirrored: cairo_matrix_init(&m, 0, 1, 1, 0, 0, 0); break;
        case UIImageOrientation::RightMirrored: cairo_matrix_init(&m, 0, -1, -1, 0, h, w); break;
        default: cairo_matrix_init_identity(&m); break;
    }
    return m;
}

// The image calls turn the size into scale factors; a zero or non-finite factor would put the
// cairo context into an error state, after which it ignores all drawing.
bool usable(CGRect r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height) && r.size.width > 0 && r.size.height > 0;
}

}  // namespace

// The reference taken here is the one the destructor drops. cairo's own default line width is 2,
// so 1 has to be set.
CGContext::CGContext(cairo_t* cr) : cr_(cairo_reference(cr)) { cairo_set_line_width(cr_, 1); }

CGContext::~CGContext() {
    // Unbalanced layers would leave cairo's group stack open.
    while (!layers_.empty()) endTransparencyLayer();
    cairo_destroy(cr_);
}

void CGContext::saveGState() {
    // cairo_save knows nothing of state_, so the two stacks must grow and shrink in step.
    saved_.push_back(state_);
    cairo_save(cr_);
}

void CGContext::restoreGState() {
    // cairo_restore without a matching save is an error that would stop all later drawing.
    if (saved_.empty()) return;
    state_ = saved_.back();
    saved_.pop_back();
    cairo_restore(cr_);
}

void CGContext::translateCTM(CGFloat tx, CGFloat ty) { cairo_translate(cr_, tx, ty); }

void CGContext::scaleCTM(CGFloat sx, CGFloat sy) {
    // A zero scale would make cairo's matrix singular and the context unusable.
    if (sx == 0 || sy == 0 || !std::isfinite(sx) || !std::isfinite(sy)) return;
    cairo_scale(cr_, sx, sy);
}

void CGContext::concatCTM(CGFloat a, CGFloat b, CGFloat c, CGFloat d, CGFloat tx, CGFloat ty) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, a, b, c, d, tx, ty);
    // The inversion only tests the matrix, but it overwrites m with the inverse, so m is built
    // again before it is applied.
    if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS) return;
    cairo_matrix_init(&m, a, b, c, d, tx, ty);
    cairo_transform(cr_, &m);
}

void CGContext::setFillColor(const std::shared_ptr<UIColor>& color) {
    state_.fill = color ? Rgba{color->red(), color->green(), color->blue(), color->alpha()} : Rgba{0, 0, 0, 0};
}

void CGContext::setStrokeColor(const std::shared_ptr<UIColor>& color) {
    state_.stroke = color ? Rgba{color->red(), color->green(), color->blue(), color->alpha()} : Rgba{0, 0, 0, 0};
}

void CGContext::setLineWidth(CGFloat width) {
    // A negative or non-finite width leaves the earlier one in force.
    if (std::isfinite(width) && width >= 0) cairo_set_line_width(cr_, width);
}

// Replaces the earlier alpha: 1.7 becomes 1, and a non-finite value counts as opaque.
void CGContext::setAlpha(CGFloat alpha) { state_.alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0; }

void CGContext::setSource(const Rgba& color) {
    // The alpha is multiplied in at painting time, so setAlpha also affects a colour set before
    // it: a colour alpha of 0.5 under a context alpha of 0.5 paints at 0.25.
    cairo_set_source_rgba(cr_, color.r, color.g, color.b, color.a * state_.alpha);
}

void CGContext::beginPath() { cairo_new_path(cr_); }

void CGContext::moveToPoint(CGFloat x, CGFloat y) { cairo_move_to(cr_, x, y); }

void CGContext::addLineToPoint(CGFloat x, CGFloat y) {
    if (cairo_has_current_point(cr_)) {
        cairo_line_to(cr_, x, y);
    } else {
        cairo_move_to(cr_, x, y);
    }
}

void CGContext::addArcToPoint(CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2, CGFloat radius) {
    // With no current point the corner itself becomes the start; la is then 0 and no arc is drawn.
    if (!cairo_has_current_point(cr_)) cairo_move_to(cr_, x1, y1);
    double x0, y0;
    cairo_get_current_point(cr_, &x0, &y0);
    // Unit directions from the corner back to the start and on to the end.
    double ax = x0 - x1, ay = y0 - y1, bx = x2 - x1, by = y2 - y1;
    double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    if (radius <= 0 || la == 0 || lb == 0) {
        cairo_line_to(cr_, x1, y1);
        return;
    }
    ax /= la, ay /= la, bx /= lb, by /= lb;
    double cross = ax * by - ay * bx;
    // Rounding can push the dot product just past 1, where acos would return NaN.
    double angle = std::acos(std::clamp(ax * bx + ay * by, -1.0, 1.0));
    if (std::abs(cross) < 1e-12 || angle < 1e-9) {  // collinear: no corner to round
        cairo_line_to(cr_, x1, y1);
        return;
    }
    // From (0, 0) round the corner (10, 0) towards (10, 10) with radius 2, the angle is 90 degrees
    // and the tangent length 2: the arc runs from (8, 0) to (10, 2) about the centre (8, 2).
    double tangent = radius / std::tan(angle / 2);
    double startX = x1 + ax * tangent, startY = y1 + ay * tangent;
    double endX = x1 + bx * tangent, endY = y1 + by * tangent;
    // The centre lies along the bisector, `radius` from both tangent points.
    double mx = ax + bx, my = ay + by, lm = std::hypot(mx, my);
    double centreDistance = radius / std::sin(angle / 2);
    double cx = x1 + mx / lm * centreDistance, cy = y1 + my / lm * centreDistance;
    double a1 = std::atan2(startY - cy, startX - cx);
    double a2 = std::atan2(endY - cy, endX - cx);
    cairo_line_to(cr_, startX, startY);
    // With y downwards a negative cross product is a clockwise turn, which cairo_arc follows with
    // growing angles. The wrong call would take the long way round the circle.
    if (cross < 0) {
        cairo_arc(cr_, cx, cy, radius, a1, a2);
    } else {
        cairo_arc_negative(cr_, cx, cy, radius, a1, a2);
    }
}

void CGContext::addRect(CGRect r) { cairo_rectangle(cr_, r.origin.x, r.origin.y, r.size.width, r.size.height); }

void CGContext::addRoundedRect(CGRect r, CGFloat cornerRadius) {
    double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    // A 40 by 10 rectangle with radius 8 gets 5; a non-finite radius counts as 0 and gives plain
    // corners.
    double radius = std::clamp(std::isfinite(cornerRadius) ? cornerRadius : 0.0, 0.0,
                               std::min(std::abs(w), std::abs(h)) / 2);
    if (radius <= 0) {
        addRect(r);
        return;
    }
    // Without a new sub-path cairo would join the earlier current point to the first arc. The
    // straight edges need no calls, as cairo_arc draws a line from the current point to its start.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - radius, y + radius, radius, -kPi / 2, 0);
    cairo_arc(cr_, x + w - radius, y + h - radius, radius, 0, kPi / 2);
    cairo_arc(cr_, x + radius, y + h - radius, radius, kPi / 2, kPi);
    cairo_arc(cr_, x + radius, y + radius, radius, kPi, 3 * kPi / 2);
    cairo_close_path(cr_);
}

void CGContext::closePath() {
    if (cairo_has_current_point(cr_)) cairo_close_path(cr_);
}

void CGContext::fillPath() {
    setSource(state_.fill);
    cairo_fill(cr_);
}

void CGContext::strokePath() {
    setSource(state_.stroke);
    cairo_stroke(cr_);
}

void CGContext::fillAndStrokePath() {
    setSource(state_.fill);
    // The fill keeps the path for the stroke, which comes second so that the line's inner half
    // covers the fill.
    cairo_fill_preserve(cr_);
    setSource(state_.stroke);
    cairo_stroke(cr_);
}

// A clip can only shrink; the wider one comes back through restoreGState.
void CGContext::clip() { cairo_clip(cr_); }

void CGContext::fillRect(CGRect rect) {
    // Like the other one-call shapes, this discards a path the caller was still building.
    cairo_new_path(cr_);
    addRect(rect);
    fillPath();
}

void CGContext::fillRoundedRect(CGRect rect, CGFloat cornerRadius) {
    cairo_new_path(cr_);
    addRoundedRect(rect, cornerRadius);
    fillPath();
}

void CGContext::strokeRoundedRect(CGRect rect, CGFloat cornerRadius) {
    cairo_new_path(cr_);
    addRoundedRect(rect, cornerRadius);
    strokePath();
}

void CGContext::strokeLine(CGPoint from, CGPoint to) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, from.x, from.y);
    cairo_line_to(cr_, to.x, to.y);
    strokePath();
}

void CGContext::clipToRect(CGRect rect) {
    cairo_new_path(cr_);
    addRect(rect);
    cairo_clip(cr_);
}

// The caller must save the cairo state and set the pixel-unit transform first, then restore: the
// clip and the source set here are left in place.
void CGContext::paintImage(const UIImage& image) {
    // cairo only reads the pixels while painting from them.
    auto* pixels = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.argb32().data()));
    // The surface borrows the pixels, in rows without padding, so the image must stay alive while
    // it is painted.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        pixels, CAIRO_FORMAT_ARGB32, image.pixelWidth(), image.pixelHeight(), image.pixelWidth() * 4);
    cairo_set_source_surface(cr_, surface, 0, 0);
    // Edge pixels repeat outwards so that a scaled image keeps crisp borders
    // instead of fading into transparency at its rectangle's edge.
    cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
    cairo_new_path(cr_);
    // The padded pattern has no outer edge, so without this clip its border pixels would spread
    // over everything around the image.
    cairo_rectangle(cr_, 0, 0, image.pixelWidth(), image.pixelHeight());
    cairo_clip(cr_);
    cairo_paint_with_alpha(cr_, state_.alpha);
    cairo_surface_destroy(surface);
}

void CGContext::drawImage(CGRect rect, const UIImage& image) {
    if (!usable(rect) || image.pixelWidth() <= 0 || image.pixelHeight() <= 0) return;
    cairo_save(cr_);
    // The origin moves to the bottom edge and y is flipped: for a rectangle at y 10, 20 high, and
    // 40 pixel rows, the first row starts at 30 and the last ends at 10.
    cairo_translate(cr_, rect.origin.x, rect.origin.y + rect.size.height);
    cairo_scale(cr_, rect.size.width / image.pixelWidth(), -rect.size.height / image.pixelHeight());
    paintImage(image);
    cairo_restore(cr_);
}

void CGContext::drawImageInRect(const UIImage& image, CGRect rect) {
    if (!usable(rect) || image.pixelWidth() <= 0 || image.pixelHeight() <= 0) return;
    double w = image.pixelWidth(), h = image.pixelHeight();
    bool sideways = isSideways(image.imageOrientation());
    double uprightW = sideways ? h : w, uprightH = sideways ? w : h;
    cairo_save(cr_);
    cairo_translate(cr_, rect.origin.x, rect.origin.y);
    cairo_scale(cr_, rect.size.width / uprightW, rect.size.height / uprightH);
    cairo_matrix_t m = orientationMatrix(image.imageOrientation(), w, h);
    // cairo applies the latest transform first, so pixels are turned upright before they are
    // scaled to the rectangle.
    cairo_transform(cr_, &m);
    paintImage(image);
    cairo_restore(cr_);
}

void CGContext::drawTemplateImageInRect(const UIImage& image, CGRect rect, const std::shared_ptr<UIColor>& color) {
    if (!usable(rect) || !color) return;
    cairo_push_group(cr_);
    double alpha = state_.alpha;
    // The shape is drawn at full alpha because the colour below carries the context's alpha;
    // counting it twice would turn 0.5 into 0.25.
    state_.alpha = 1;
    drawImageInRect(image, rect);
    state_.alpha = alpha;
    cairo_pattern_t* shape = cairo_pop_group(cr_);
    cairo_set_source_rgba(cr_, color->red(), color->green(), color->blue(), color->alpha() * state_.alpha);
    cairo_mask(cr_, shape);
    cairo_pattern_destroy(shape);
}

void CGContext::drawTextInRect(const std::string& text, CGRect rect, const TextStyle& style) {
    drawTextLayout(TextLayout(text, style, rect.size.width, isWrapping(style.lineBreakMode)), rect, style.color);
}

void CGContext::drawTextLayout(const TextLayout& layout, CGRect rect, const std::shared_ptr<UIColor>& color) {
    // A height of zero or less means no limit, which lets a caller draw all lines without knowing
    // their height.
    CGFloat maxHeight = rect.size.height > 0 ? rect.size.height : std::numeric_limits<CGFloat>::infinity();
    auto shown = color ? color : UIColor::blackColor();
    setSource(Rgba{shown->red(), shown->green(), shown->blue(), shown->alpha()});
    layout.draw(cr_, rect.origin, maxHeight);
}

void CGContext::showGlyphRun(GlyphRun& run) { run.show(cr_, state_.alpha); }

void CGContext::beginTransparencyLayer() {
    // The state is kept before alpha becomes 1, so the end gets the outer alpha back. Each
    // saveGState inside a layer must be restored before the layer ends, since cairo's groups nest
    // on the same stack as its saves.
    layers_.push_back(state_);
    cairo_push_group(cr_);
    state_.alpha = 1;
}

void CGContext::endTransparencyLayer() {
    if (layers_.empty()) return;
    state_ = layers_.back();
    layers_.pop_back();
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, state_.alpha);
}
