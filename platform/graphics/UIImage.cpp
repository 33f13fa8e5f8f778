/*
 * Makes images from encoded bytes, files, resource names or raw pixels, and derives sizes, tinted
 * copies and PNG data from them. The EXIF orientation is recorded beside the pixels and not
 * applied to them here, so pixelAt addresses stored pixels while size describes the picture as
 * shown. A named lookup tries the resource folder first, through the same decoder as files, and
 * turns to IconSet when that finds nothing and Bundle allows it.
 */
#include "platform/graphics/UIImage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>

#include "platform/graphics/Bundle.h"
#include "platform/graphics/ExifOrientation.h"
#include "platform/graphics/IconSet.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/UIColor.h"

namespace {

// Takes the value of the EXIF orientation tag. The default covers 1, the upright case, as well as
// values outside the standard's range.
UIImageOrientation fromExif(int tag) {
    switch (tag) {
        case 2: return UIImageOrientation::UpMirrored;
        case 3: return UIImageOrientation::Down;
        case 4: return UIImageOrientation::DownMirrored;
        case 5: return UIImageOrientation::LeftMirrored;
        case 6: return UIImageOrientation::Right;
        case 7: return UIImageOrientation::RightMirrored;
        case 8: return UIImageOrientation::Left;
        default: return UIImageOrientation::Up;
    }
}

// size divides by the scale, so zero, negative, infinite or NaN values become 1 before they are
// stored.
CGFloat validScale(CGFloat scale) { return std::isfinite(scale) && scale > 0 ? scale : 1; }

}  // namespace

UIImage::UIImage(Token, int pixelWidth, int pixelHeight, CGFloat scale, UIImageOrientation orientation,
                 std::vector<std::uint32_t> argb32)
    : width_(pixelWidth),
      height_(pixelHeight),
      scale_(validScale(scale)),
      orientation_(orientation),
      pixels_(std::move(argb32)) {}

std::shared_ptr<UIImage> UIImage::imageWithData(const Bytes& data) { return imageWithData(data, INT_MAX); }

std::shared_ptr<UIImage> UIImage::imageWithData(const Bytes& data, int largestSide) {
    auto bitmap = decodeBitmap(data, largestSide);
    if (!bitmap) return nullptr;
    // The orientation is read from the encoded bytes, apart from the decoding. Decoded data gets
    // scale 1, so one pixel counts as one point.
    auto orientation = fromExif(exifOrientation(data.data(), data.size()));
    return std::make_shared<UIImage>(Token{}, bitmap->width, bitmap->height, 1, orientation,
                                     std::move(bitmap->argb32));
}

std::shared_ptr<UIImage> UIImage::imageWithContentsOfFile(const std::string& path) {
    auto data = NSFileManager::contentsAtPath(path);
    if (!data) return nullptr;
    return imageWithData(*data);
}

std::shared_ptr<UIImage> UIImage::imageNamed(const std::string& name) {
    if (auto image = resourceNamed(name)) return image;
    if (!Bundle::drawsMissingImages()) return nullptr;
    auto icon = IconSet::imageNamed(name);
    // The icon carries the name asked for, just as an image found in the resource folder does.
    if (icon) icon->resourceName_ = name;
    return icon;
}

std::shared_ptr<UIImage> UIImage::resourceNamed(const std::string& name) {
    namespace fs = std::filesystem;
    const std::string& folder = Bundle::resourceDirectory();
    if (folder.empty() || name.empty()) return nullptr;
    fs::path relative(name);
    // Joining an absolute path would replace the folder altogether, and a ".." part could climb
    // out of it. The test goes by parts, so "a/../b" is refused although it would end up inside,
    // while "a..b" is accepted.
    if (relative.is_absolute()) return nullptr;
    for (const auto& part : relative) {
        if (part == "..") return nullptr;
    }
    fs::path base = fs::path(folder) / relative;
    std::vector<fs::path> candidates{base};
    // The exact name is tried first: "photo" looks for photo, photo.png and photo.jpg in that
    // order, "photo.png" just for itself.
    if (!relative.has_extension()) {
        candidates.push_back(fs::path(base).concat(".png"));
        candidates.push_back(fs::path(base).concat(".jpg"));
    }
    for (const auto& candidate : candidates) {
        // With an error code the check reports failure instead of throwing, and the candidate is
        // skipped. A file that exists but does not decode also lets the search go on to the next
        // one.
        std::error_code ec;
        if (!fs::is_regular_file(candidate, ec)) continue;
        if (auto image = imageWithContentsOfFile(candidate.string())) {
            image->resourceName_ = name;
            return image;
        }
    }
    return nullptr;
}

std::shared_ptr<UIImage> UIImage::imageWithPixels(int pixelWidth, int pixelHeight, CGFloat scale,
                                                  std::vector<std::uint32_t> argb32,
                                                  UIImageOrientation orientation) {
    // pixelAt computes its index from width and height, so the vector must hold exactly that many
    // pixels. The sides are tested for being positive first, and widened before multiplying so
    // that the product does not overflow int.
    if (pixelWidth <= 0 || pixelHeight <= 0 ||
        argb32.size() != static_cast<std::size_t>(pixelWidth) * static_cast<std::size_t>(pixelHeight)) {
        return nullptr;
    }
    return std::make_shared<UIImage>(Token{}, pixelWidth, pixelHeight, scale, orientation, std::move(argb32));
}

std::shared_ptr<UIImage> UIImage::imageWithTintColor(const std::shared_ptr<UIColor>& color) const {
    if (!color) return nullptr;
    double r = 0, g = 0, b = 0, a = 0;
    color->getRed(&r, &g, &b, &a);
    auto channel = [](double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    std::vector<std::uint32_t> tinted(pixels_.size());
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        // Only the alpha of the old pixel survives, scaled by the tint's own alpha: 128 under a
        // tint of alpha 0.5 gives 64. The old colours are dropped, so the image acts as a stencil.
        const auto coverage = static_cast<std::uint8_t>(std::lround((pixels_[i] >> 24) * std::clamp(a, 0.0, 1.0)));
        tinted[i] = packPremultiplied(channel(r), channel(g), channel(b), coverage);
    }
    return std::make_shared<UIImage>(Token{}, width_, height_, scale_, orientation_, std::move(tinted));
}

CGSize UIImage::size() const {
    // 300 x 200 pixels at scale 2 are 150 x 100 points, or 100 x 150 when the orientation lays the
    // picture on its side.
    CGSize points{width_ / scale_, height_ / scale_};
    if (isSideways(orientation_)) std::swap(points.width, points.height);
    return points;
}

RGBA8 UIImage::pixelAt(int x, int y) const {
    RGBA8 out;
    // Coordinates outside the bitmap give a default RGBA8 instead of reading past the vector.
    // Inside it, rows follow one another without padding.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return out;
    unpackPremultiplied(pixels_[static_cast<std::size_t>(y) * width_ + x], out.r, out.g, out.b, out.a);
    return out;
}

std::optional<Bytes> UIImagePNGRepresentation(const std::shared_ptr<UIImage>& image) {
    if (!image) return std::nullopt;
    return encodePNG(image->pixelWidth(), image->pixelHeight(), image->argb32());
}
