/*
 * Runs the drawing callback on a cairo surface that writes straight into a pixel vector, then
 * moves that vector into a UIImage without copying it.
 */
#include "platform/graphics/UIGraphicsImageRenderer.h"

#include <cairo.h>

#include <cmath>

#include "platform/graphics/CGContext.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/UIImage.h"

UIGraphicsImageRenderer::UIGraphicsImageRenderer(CGSize size, CGFloat scale) : size_(size), scale_(scale) {}

namespace {
// Pixels cover the whole size: a fraction of a pixel still gets one, while
// rounding noise (3 x 0.1 points) does not.
double pixelsFor(double points, double scale) { return std::ceil(points * scale - 1e-6); }
}  // namespace

std::shared_ptr<UIImage> UIGraphicsImageRenderer::imageWithActions(
    const std::function<void(CGContext&)>& actions) const {
    if (!std::isfinite(scale_) || scale_ <= 0) return nullptr;
    // A side of 10.2 points at scale 2 is 20.4 pixels and becomes 21.
    double w = pixelsFor(size_.width, scale_), h = pixelsFor(size_.height, scale_);
    // The range is checked on doubles because converting one that does not fit to int is
    // undefined; 32767 is also cairo's limit for a side.
    if (!std::isfinite(w) || !std::isfinite(h) || w < 1 || h < 1 || w > 32767 || h > 32767 ||
        w * h > static_cast<double>(kMaxImagePixels)) {
        return nullptr;
    }
    int width = static_cast<int>(w), height = static_cast<int>(h);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, width, height, width * 4);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale_, scale_);
    {
        // The inner scope ends the context's life while cr still exists.
        CGContext context(cr);
        if (actions) actions(context);
    }
    // Cairo only borrows the vector's memory, so its pending drawing is flushed and the surface
    // finished before the pixels move into the image.
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return UIImage::imageWithPixels(width, height, scale_, std::move(pixels));
}
