#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIColor.h"
#include "shell/media/ImageUtils.h"

namespace {

using O = UIImageOrientation;

std::uint32_t rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return packPremultiplied(r, g, b, 255); }

const std::uint32_t kRed = rgb(255, 0, 0), kGreen = rgb(0, 255, 0), kBlue = rgb(0, 0, 255),
                    kWhite = rgb(255, 255, 255);

// A 4 x 2 bitmap as stored by a camera: red, green, blue and white corners,
// and every other pixel a colour of its own, so a pixel that is lost,
// doubled or blended shows.
std::vector<std::uint32_t> cornerPixels() {
    return {kRed,            rgb(10, 20, 30), rgb(40, 50, 60), kGreen,
            kBlue,           rgb(70, 80, 90), rgb(100, 110, 120), kWhite};
}

struct Corners {
    std::uint32_t topLeft, topRight, bottomLeft, bottomRight;
};

struct OrientationCase {
    O orientation;
    int width, height;  // upright
    Corners corners;    // as the photo is meant to be seen
};

// What each orientation means for the picture as seen: the mirrored ones flip
// it, the sideways ones turn it a quarter and swap its sides.
const OrientationCase kOrientations[] = {
    {O::Up, 4, 2, {kRed, kGreen, kBlue, kWhite}},
    {O::UpMirrored, 4, 2, {kGreen, kRed, kWhite, kBlue}},
    {O::Down, 4, 2, {kWhite, kBlue, kGreen, kRed}},
    {O::DownMirrored, 4, 2, {kBlue, kWhite, kRed, kGreen}},
    {O::Left, 2, 4, {kGreen, kWhite, kRed, kBlue}},
    {O::LeftMirrored, 2, 4, {kRed, kBlue, kGreen, kWhite}},
    {O::Right, 2, 4, {kBlue, kRed, kWhite, kGreen}},
    {O::RightMirrored, 2, 4, {kWhite, kGreen, kBlue, kRed}},
};

std::uint32_t pixel(const UIImage& image, int x, int y) {
    return image.argb32()[static_cast<std::size_t>(y) * image.pixelWidth() + x];
}

TEST(ScaleAndRotateImage, TurnsEachOrientationUprightWithoutLosingAPixel) {
    for (const auto& c : kOrientations) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        // A scale of 2 as on a phone's screen; the result is always at scale 1.
        auto photo = UIImage::imageWithPixels(4, 2, 2, cornerPixels(), c.orientation);
        auto upright = ImageUtils::scaleAndRotateImage(photo);
        ASSERT_NE(upright, nullptr);
        EXPECT_EQ(upright->imageOrientation(), O::Up);
        EXPECT_EQ(upright->scale(), 1);
        ASSERT_EQ(upright->pixelWidth(), c.width);
        ASSERT_EQ(upright->pixelHeight(), c.height);
        EXPECT_EQ(pixel(*upright, 0, 0), c.corners.topLeft);
        EXPECT_EQ(pixel(*upright, c.width - 1, 0), c.corners.topRight);
        EXPECT_EQ(pixel(*upright, 0, c.height - 1), c.corners.bottomLeft);
        EXPECT_EQ(pixel(*upright, c.width - 1, c.height - 1), c.corners.bottomRight);
        // Every stored pixel is still there once: nothing cropped or blended.
        auto before = cornerPixels(), after = upright->argb32();
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before);
    }
}

TEST(ScaleAndRotateImage, CapsTheLongerSideAt640AndKeepsTheAspect) {
    struct Case {
        int width, height;
        O orientation;
        int expectedWidth, expectedHeight;
    } cases[] = {
        {2016, 1512, O::Up, 640, 480},          // a landscape photo
        {2016, 1512, O::Right, 480, 640},       // the same bitmap held upright
        {2016, 1512, O::LeftMirrored, 480, 640},
        {1000, 2000, O::Down, 320, 640},
        {641, 641, O::Up, 640, 640},            // square
        {3000, 10, O::Up, 640, 2},              // a thin strip keeps at least its shape
        {600, 400, O::Up, 600, 400},            // small enough: only turned
        {600, 400, O::Left, 400, 600},
        {640, 100, O::UpMirrored, 640, 100},    // exactly 640 is not scaled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " orientation "
                                        << static_cast<int>(c.orientation));
        std::vector<std::uint32_t> grey(static_cast<std::size_t>(c.width) * c.height, rgb(128, 128, 128));
        auto result = ImageUtils::scaleAndRotateImage(
            UIImage::imageWithPixels(c.width, c.height, 1, std::move(grey), c.orientation));
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->pixelWidth(), c.expectedWidth);
        EXPECT_EQ(result->pixelHeight(), c.expectedHeight);
        EXPECT_EQ(result->imageOrientation(), O::Up);
        EXPECT_EQ(result->scale(), 1);
        // Scaling fills the whole picture: no transparent or dark border.
        EXPECT_EQ(result->pixelAt(result->pixelWidth() - 1, result->pixelHeight() - 1),
                  (RGBA8{128, 128, 128, 255}));
    }
}

TEST(ScaleAndRotateImage, AScaledPhotoIsTurnedAsWell) {
    // 1600 x 800 stored, left half red and right half blue, shot sideways.
    const int w = 1600, h = 800;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[static_cast<std::size_t>(y) * w + x] = x < w / 2 ? kRed : kBlue;
    auto result = ImageUtils::scaleAndRotateImage(UIImage::imageWithPixels(w, h, 1, pixels, O::Right));
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->pixelWidth(), 320);
    ASSERT_EQ(result->pixelHeight(), 640);
    // Turned to the right, the stored left half ends up on top.
    EXPECT_EQ(result->pixelAt(160, 100), (RGBA8{255, 0, 0, 255}));
    EXPECT_EQ(result->pixelAt(160, 540), (RGBA8{0, 0, 255, 255}));
    EXPECT_EQ(result->pixelAt(0, 0), (RGBA8{255, 0, 0, 255}));
    EXPECT_EQ(result->pixelAt(319, 639), (RGBA8{0, 0, 255, 255}));
}

TEST(ScaleAndRotateImage, RefusesAnUnknownOrientationAndAnswersNothingForNoImage) {
    auto odd = UIImage::imageWithPixels(4, 2, 1, cornerPixels(), static_cast<O>(8));
    try {
        ImageUtils::scaleAndRotateImage(odd);
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Invalid image orientation");
    }
    EXPECT_EQ(ImageUtils::scaleAndRotateImage(nullptr), nullptr);
}

TEST(ImageFromColor, IsOnePixelOfTheColour) {
    auto image = ImageUtils::imageFromColor(UIColor::colorWithRed(1, 0.5, 0, 1));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelWidth(), 1);
    EXPECT_EQ(image->pixelHeight(), 1);
    EXPECT_EQ(image->size(), CGSizeMake(1, 1));
    RGBA8 p = image->pixelAt(0, 0);
    EXPECT_EQ(p.r, 255);
    EXPECT_NEAR(p.g, 128, 1);
    EXPECT_EQ(p.b, 0);
    EXPECT_EQ(p.a, 255);

    auto clear = ImageUtils::imageFromColor(nullptr);
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->pixelAt(0, 0).a, 0);
}

}  // namespace
