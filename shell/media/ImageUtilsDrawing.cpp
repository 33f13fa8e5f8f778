#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/graphics/CGContext.h"
#include "platform/graphics/UIGraphicsImageRenderer.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIColor.h"
#include "shell/media/ImageUtils.h"

namespace {

// Where the upright pixel (x, y) comes from in the stored bitmap:
// sx = ax x + bx y + cx and sy = ay x + by y + cy, with the constants as
// multiples of the stored width and height (c = cw (W - 1) + ch (H - 1)).
struct PixelSource {
    int ax, bx, cxw, cxh;
    int ay, by, cyw, cyh;
    bool sideways;
};

PixelSource sourceFor(UIImageOrientation orientation) {
    switch (orientation) {
        case UIImageOrientation::Up: return {1, 0, 0, 0, 0, 1, 0, 0, false};
        case UIImageOrientation::UpMirrored: return {-1, 0, 1, 0, 0, 1, 0, 0, false};
        case UIImageOrientation::Down: return {-1, 0, 1, 0, 0, -1, 0, 1, false};
        case UIImageOrientation::DownMirrored: return {1, 0, 0, 0, 0, -1, 0, 1, false};
        case UIImageOrientation::Left: return {0, -1, 1, 0, 1, 0, 0, 0, true};
        case UIImageOrientation::LeftMirrored: return {0, 1, 0, 0, 1, 0, 0, 0, true};
        case UIImageOrientation::Right: return {0, 1, 0, 0, -1, 0, 0, 1, true};
        case UIImageOrientation::RightMirrored: return {0, -1, 1, 0, -1, 0, 0, 1, true};
    }
    throw std::logic_error("Invalid image orientation");
}

// The stored bitmap turned upright by moving each pixel to its place, so no
// pixel is lost, blended or cropped whatever the orientation and aspect.
std::shared_ptr<UIImage> uprightCopy(const UIImage& image, const PixelSource& m) {
    const std::ptrdiff_t w = image.pixelWidth(), h = image.pixelHeight();
    const std::ptrdiff_t outW = m.sideways ? h : w, outH = m.sideways ? w : h;
    // The source index sy * W + sx grows by a fixed step along x and along y.
    const std::ptrdiff_t stepX = m.ay * w + m.ax;
    const std::ptrdiff_t stepY = m.by * w + m.bx;
    const std::ptrdiff_t origin = (m.cyw * (w - 1) + m.cyh * (h - 1)) * w + m.cxw * (w - 1) + m.cxh * (h - 1);
    const std::uint32_t* src = image.argb32().data();
    std::vector<std::uint32_t> out(static_cast<std::size_t>(outW * outH));
    std::uint32_t* dst = out.data();
    for (std::ptrdiff_t y = 0; y < outH; ++y) {
        std::ptrdiff_t at = origin + y * stepY;
        for (std::ptrdiff_t x = 0; x < outW; ++x, at += stepX) *dst++ = src[at];
    }
    return UIImage::imageWithPixels(static_cast<int>(outW), static_cast<int>(outH), 1, std::move(out));
}

int pixels(double value) { return std::max(1, static_cast<int>(std::lround(value))); }

}  // namespace

std::shared_ptr<UIImage> ImageUtils::scaleAndRotateImage(const std::shared_ptr<UIImage>& image) {
    if (!image) return nullptr;
    const PixelSource source = sourceFor(image->imageOrientation());
    const double w = image->pixelWidth(), h = image->pixelHeight();

    // The target of the stored bitmap: the longer side capped, aspect kept.
    double targetW = w, targetH = h;
    if (w > kMaxPhotoSide || h > kMaxPhotoSide) {
        const double ratio = w / h;
        if (ratio > 1) {
            targetW = kMaxPhotoSide;
            targetH = kMaxPhotoSide / ratio;
        } else {
            targetW = kMaxPhotoSide * ratio;
            targetH = kMaxPhotoSide;
        }
    }
    if (source.sideways) std::swap(targetW, targetH);

    auto upright = uprightCopy(*image, source);
    if (!upright) return nullptr;
    const int outW = pixels(targetW), outH = pixels(targetH);
    if (outW == upright->pixelWidth() && outH == upright->pixelHeight()) return upright;

    UIGraphicsImageRenderer renderer(CGSizeMake(outW, outH), 1);
    return renderer.imageWithActions(
        [&](CGContext& context) { context.drawImageInRect(*upright, CGRectMake(0, 0, outW, outH)); });
}

std::shared_ptr<UIImage> ImageUtils::imageFromColor(const std::shared_ptr<UIColor>& color) {
    UIGraphicsImageRenderer renderer(CGSizeMake(1, 1), 1);
    return renderer.imageWithActions([&](CGContext& context) {
        context.setFillColor(color);
        context.fillRect(CGRectMake(0, 0, 1, 1));
    });
}
