/*
 * Recolours an image pixel by pixel: of the source pixels only the alpha survives, while size,
 * scale and orientation are carried over.
 */
#include "shell/controls/TemplateImage.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/graphics/UIImage.h"
#include "platform/ui/UIColor.h"

std::shared_ptr<UIImage> templateImageWithColor(const std::shared_ptr<UIImage>& image,
                                                const std::shared_ptr<UIColor>& color) {
    if (!image || !color) return image;
    const auto channel = [](double value) { return static_cast<std::uint32_t>(std::lround(value * 255)); };
    // The pixels are edited in a copy, so the source image stays unchanged and can be tinted
    // again.
    std::vector<std::uint32_t> pixels = image->argb32();
    for (std::uint32_t& pixel : pixels) {
        // Premultiplied: the colour's channels scale with the pixel's coverage.
        const double alpha = ((pixel >> 24) & 0xFF) / 255.0 * color->alpha();
        // A pixel of alpha 128 tinted with opaque pure red gets alpha 128, red 128 and zero for
        // green and blue, which is 0x80800000.
        pixel = channel(alpha) << 24 | channel(color->red() * alpha) << 16 | channel(color->green() * alpha) << 8 |
                channel(color->blue() * alpha);
    }
    return UIImage::imageWithPixels(image->pixelWidth(), image->pixelHeight(), image->scale(), std::move(pixels),
                                    image->imageOrientation());
}
