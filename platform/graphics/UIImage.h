#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSFileManager.h"
#include "platform/ui/UIGeometry.h"

// How the stored bitmap is to be turned for display, numbered as the platform
// numbers them.
enum class UIImageOrientation {
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3,
    UpMirrored = 4,
    DownMirrored = 5,
    LeftMirrored = 6,
    RightMirrored = 7,
};

// The left and right orientations show the bitmap with width and height swapped.
inline bool isSideways(UIImageOrientation o) {
    return o == UIImageOrientation::Left || o == UIImageOrientation::Right ||
           o == UIImageOrientation::LeftMirrored || o == UIImageOrientation::RightMirrored;
}

// One colour of a pixel, 0...255, not premultiplied.
struct RGBA8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const RGBA8&, const RGBA8&) = default;
};

// A bitmap with a scale (pixels per point) and an orientation. The pixels are
// 32-bit native-endian ARGB with premultiplied alpha, rows top to bottom, no
// padding: the layout cairo draws from directly. Images never change once made.
class UIColor;

class UIImage {
    struct Token {};

public:
    UIImage(Token, int pixelWidth, int pixelHeight, CGFloat scale, UIImageOrientation orientation,
            std::vector<std::uint32_t> argb32);

    // Decodes PNG or JPEG data at scale 1; a JPEG's EXIF orientation is kept
    // as the image's orientation, the bitmap is left as stored. Nullptr for
    // data that is empty, truncated, of another format or too large.
    static std::shared_ptr<UIImage> imageWithData(const Bytes& data);
    // As imageWithData, but nullptr, before decoding, for data whose header
    // gives a width or height over `largestSide` pixels.
    static std::shared_ptr<UIImage> imageWithData(const Bytes& data, int largestSide);
    // The file's contents through imageWithData; nullptr when unreadable.
    static std::shared_ptr<UIImage> imageWithContentsOfFile(const std::string& path);
    // An image of the application's resource folder (Bundle): the name as
    // given, or with ".png" or ".jpg" added; failing that, the icon drawn for
    // the name when the bundle draws missing images. Nullptr for an unknown
    // name, a name that leaves the folder, or when no resource folder is set
    // and no icon is drawn.
    static std::shared_ptr<UIImage> imageNamed(const std::string& name);
    // The name imageNamed found the image under; empty for other images.
    const std::string& resourceName() const { return resourceName_; }
    // A bitmap made by drawing code. Nullptr when the sizes do not match the
    // pixel count or are not positive.
    static std::shared_ptr<UIImage> imageWithPixels(int pixelWidth, int pixelHeight, CGFloat scale,
                                                    std::vector<std::uint32_t> argb32,
                                                    UIImageOrientation orientation = UIImageOrientation::Up);

    // The same image in one colour: each pixel takes `color`, keeping its own
    // coverage (a glyph drawn white for a coloured ground). Nullptr for a null colour.
    std::shared_ptr<UIImage> imageWithTintColor(const std::shared_ptr<UIColor>& color) const;

    // Points, in display orientation: width and height swap for the left and
    // right orientations.
    CGSize size() const;
    CGFloat scale() const { return scale_; }
    UIImageOrientation imageOrientation() const { return orientation_; }

    // The stored bitmap, before orientation is applied.
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    const std::vector<std::uint32_t>& argb32() const { return pixels_; }
    // One stored pixel, unpremultiplied; transparent black outside the bitmap.
    RGBA8 pixelAt(int x, int y) const;

private:
    static std::shared_ptr<UIImage> resourceNamed(const std::string& name);

    int width_;
    int height_;
    CGFloat scale_;
    UIImageOrientation orientation_;
    std::vector<std::uint32_t> pixels_;
    std::string resourceName_;
};

// The stored bitmap as PNG data (orientation is not applied, as on the
// platform); nothing when the image is null or cannot be encoded.
std::optional<Bytes> UIImagePNGRepresentation(const std::shared_ptr<UIImage>& image);
