/*
 * Small bitmaps built in memory go through encoding, decoding and file lookup here, so every
 * expected pixel or size is known beforehand. The first tests hand bytes or raw words straight to
 * UIImage. The fixture at the end puts the same pictures on disk and reaches them by path or by
 * name. Bad input is expected to give a null image rather than an exception, which is why a
 * decoded image is checked for null before it is used.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/graphics/Bundle.h"
#include "platform/graphics/ExifOrientation.h"
#include "platform/graphics/UIImage.h"
#include "tests/platform/graphics/ImageTestSupport.h"
#include "tests/support/TestEnvironment.h"

namespace {

// 3 x 2: red, green, blue / white, half-transparent yellow, fully transparent.
const std::vector<std::uint8_t> kPixels = {
    255, 0, 0, 255,    0, 255, 0, 255,    0, 0, 255, 255,
    255, 255, 255, 255, 255, 255, 0, 128, 0, 0, 0, 0,
};

// Three bytes per pixel, without alpha: 40 x 30 takes 3600 bytes. One flat grey survives lossy
// JPEG coding almost unchanged, so a tolerance of 3 is enough when a pixel is read back.
std::vector<std::uint8_t> greyJpegPixels(int width, int height) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 3), 128);
}

}  // namespace

TEST(UIImage, DecodesAPngWithItsSizeAndColours) {
    auto image = UIImage::imageWithData(encodePngRGBA(3, 2, kPixels));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelWidth(), 3);
    EXPECT_EQ(image->pixelHeight(), 2);
    EXPECT_EQ(image->size(), (CGSize{3, 2}));
    EXPECT_EQ(image->scale(), 1);
    EXPECT_EQ(image->imageOrientation(), UIImageOrientation::Up);
    EXPECT_EQ(image->pixelAt(0, 0), (RGBA8{255, 0, 0, 255}));
    EXPECT_EQ(image->pixelAt(2, 0), (RGBA8{0, 0, 255, 255}));
    EXPECT_EQ(image->pixelAt(0, 1), (RGBA8{255, 255, 255, 255}));
    EXPECT_EQ(image->pixelAt(1, 1).a, 128);
    // Colour comes back without the alpha multiplied in: the half-transparent yellow still reads
    // red near 255, not 128.
    EXPECT_NEAR(image->pixelAt(1, 1).r, 255, 1);
    EXPECT_EQ(image->pixelAt(2, 1).a, 0);
    EXPECT_EQ(image->pixelAt(3, 0), RGBA8{});  // outside
}

TEST(UIImage, PngRepresentationRoundTrips) {
    auto image = UIImage::imageWithData(encodePngRGBA(3, 2, kPixels));
    ASSERT_NE(image, nullptr);
    auto png = UIImagePNGRepresentation(image);
    ASSERT_TRUE(png.has_value());
    ASSERT_GT(png->size(), 8u);
    // The first byte of a PNG signature is not a letter, so the name is read from bytes 1 to 3.
    // The size check above keeps these iterators within the data.
    EXPECT_EQ(std::string(png->begin() + 1, png->begin() + 4), "PNG");
    auto again = UIImage::imageWithData(*png);
    ASSERT_NE(again, nullptr);
    // Compares the decoded words, not the files, since two PNG encodings of one picture may differ
    // in their bytes.
    EXPECT_EQ(again->argb32(), image->argb32());
    EXPECT_FALSE(UIImagePNGRepresentation(nullptr).has_value());
}

TEST(UIImage, DecodesAJpegWithItsSize) {
    auto image = UIImage::imageWithData(encodeJpegRGB(40, 30, greyJpegPixels(40, 30)));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), (CGSize{40, 30}));
    EXPECT_EQ(image->imageOrientation(), UIImageOrientation::Up);
    RGBA8 p = image->pixelAt(20, 15);
    EXPECT_EQ(p.a, 255);
    EXPECT_NEAR(p.g, 128, 3);
}

TEST(UIImage, TakesTheOrientationFromTheJpegExifBlock) {
    // Indexed by the EXIF tag itself. Tags start at 1, so entry 0 is only a filler; tag 6, for
    // example, must give Right.
    const UIImageOrientation expected[9] = {
        UIImageOrientation::Up,           UIImageOrientation::Up,        UIImageOrientation::UpMirrored,
        UIImageOrientation::Down,         UIImageOrientation::DownMirrored, UIImageOrientation::LeftMirrored,
        UIImageOrientation::Right,        UIImageOrientation::RightMirrored, UIImageOrientation::Left,
    };
    Bytes jpeg = encodeJpegRGB(40, 30, greyJpegPixels(40, 30));
    for (bool bigEndian : {true, false}) {
        for (int tag = 1; tag <= 8; ++tag) {
            auto image = UIImage::imageWithData(withExifOrientation(jpeg, tag, bigEndian));
            ASSERT_NE(image, nullptr) << tag;
            EXPECT_EQ(image->imageOrientation(), expected[tag]) << "tag " << tag << " bigEndian " << bigEndian;
            EXPECT_EQ(image->pixelWidth(), 40);  // the bitmap stays as stored
            // Tags 5 to 8 turn the picture by a quarter, so the 40 x 30 bitmap reports a size of
            // 30 x 40 while pixelWidth() stays 40.
            bool sideways = tag >= 5;
            EXPECT_EQ(image->size(), sideways ? (CGSize{30, 40}) : (CGSize{40, 30})) << tag;
        }
    }
    // A tag value outside 1...8 is ignored.
    auto odd = UIImage::imageWithData(withExifOrientation(jpeg, 9, true));
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->imageOrientation(), UIImageOrientation::Up);
}

TEST(UIImage, ExifReaderStaysInsideTruncatedData) {
    Bytes jpeg = withExifOrientation(encodeJpegRGB(8, 8, greyJpegPixels(8, 8)), 6, false);
    ASSERT_EQ(exifOrientation(jpeg.data(), jpeg.size()), 6);
    // Every prefix is read without going past its end (the sanitizer checks);
    // the tag is found only once the whole EXIF block is there.
    const std::size_t exifEnd = 2 + 4 + 6 + 38;  // start marker, segment head, "Exif", TIFF
    // The sum above is 50, so the longest prefix tried has 49 bytes, one short of the whole block.
    // The result 0 stands for "no tag found".
    for (std::size_t n = 0; n < exifEnd; ++n) {
        Bytes prefix(jpeg.begin(), jpeg.begin() + static_cast<long>(n));
        EXPECT_EQ(exifOrientation(prefix.data(), prefix.size()), 0) << n;
    }
    EXPECT_EQ(exifOrientation(nullptr, 0), 0);
}

TEST(UIImage, RefusesDataThatIsNoImage) {
    Bytes png = encodePngRGBA(3, 2, kPixels);
    EXPECT_EQ(UIImage::imageWithData({}), nullptr);
    EXPECT_EQ(UIImage::imageWithData(Bytes{'G', 'I', 'F', '8', '9', 'a'}), nullptr);
    // Thirty bytes hold the signature (8), the first chunk's length and type (8), its 13 data
    // bytes and one byte of its checksum, so no pixel data is left.
    EXPECT_EQ(UIImage::imageWithData(Bytes(png.begin(), png.begin() + 30)), nullptr);
    Bytes hugeHeader = png;  // claims 20000 x 20000 pixels
    // Width and height are big-endian 32-bit numbers at offsets 16 and 20 of a PNG; 0x4E20 is
    // 20000.
    hugeHeader[16] = 0, hugeHeader[17] = 0, hugeHeader[18] = 0x4E, hugeHeader[19] = 0x20;
    hugeHeader[20] = 0, hugeHeader[21] = 0, hugeHeader[22] = 0x4E, hugeHeader[23] = 0x20;
    EXPECT_EQ(UIImage::imageWithData(hugeHeader), nullptr);
}

TEST(UIImage, ImageWithPixelsChecksItsSizes) {
    // 2 x 2 pixels need four words and get three; the next call has a width of zero.
    EXPECT_EQ(UIImage::imageWithPixels(2, 2, 1, std::vector<std::uint32_t>(3)), nullptr);
    EXPECT_EQ(UIImage::imageWithPixels(0, 2, 1, {}), nullptr);
    // Four by two pixels at scale 2 make 2 x 1 points. Each word is laid out as alpha, red, green,
    // blue, so 0xFF00FF00 is opaque green.
    auto image = UIImage::imageWithPixels(4, 2, 2, std::vector<std::uint32_t>(8, 0xFF00FF00));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), (CGSize{2, 1}));
    EXPECT_EQ(image->pixelAt(3, 1), (RGBA8{0, 255, 0, 255}));
}

// Gives each test a resource folder with two good images and a broken one. A further good image
// lies beside the folder, so that a lookup of "../outside.png" names a file that does exist and
// would decode.
class UIImageFiles : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        resources_ = home() / "Resources";
        std::filesystem::create_directories(resources_);
        write(resources_ / "back.png", encodePngRGBA(3, 2, kPixels));
        write(resources_ / "photo.jpg", encodeJpegRGB(8, 6, greyJpegPixels(8, 6)));
        write(resources_ / "broken.png", Bytes{1, 2, 3});
        write(home() / "outside.png", encodePngRGBA(3, 2, kPixels));
    }
    static void write(const std::filesystem::path& path, const Bytes& data) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a test reads it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                    static_cast<std::streamsize>(data.size()));
    }
    std::filesystem::path resources_;
};

TEST_F(UIImageFiles, ContentsOfFile) {
    auto image = UIImage::imageWithContentsOfFile((resources_ / "photo.jpg").string());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), (CGSize{8, 6}));
    EXPECT_EQ(UIImage::imageWithContentsOfFile((resources_ / "none.png").string()), nullptr);
    // A folder is no image either and gives null like a missing file.
    EXPECT_EQ(UIImage::imageWithContentsOfFile(resources_.string()), nullptr);
    EXPECT_EQ(UIImage::imageWithContentsOfFile((resources_ / "broken.png").string()), nullptr);
}

TEST_F(UIImageFiles, ImageNamedLooksInTheResourceFolder) {
    // Has to come before setResourceDirectory(), as it checks the state without a folder.
    EXPECT_EQ(UIImage::imageNamed("back"), nullptr);  // no folder set yet
    Bundle::setResourceDirectory(resources_.string());
    ASSERT_NE(UIImage::imageNamed("back.png"), nullptr);
    ASSERT_NE(UIImage::imageNamed("back"), nullptr);
    EXPECT_EQ(UIImage::imageNamed("back")->size(), (CGSize{3, 2}));
    // Only photo.jpg exists, so a name without an extension must also find a JPEG, not just a PNG.
    ASSERT_NE(UIImage::imageNamed("photo"), nullptr);
    for (const char* name : {"AppIcon", "", "broken", "../outside.png", "/etc/passwd"}) {
        EXPECT_EQ(UIImage::imageNamed(name), nullptr) << name;
    }
}
