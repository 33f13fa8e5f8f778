/*
 * Saves a sideways camera photo through ImageUtils, checks the written bytes, and loads the file
 * again by the name that saving returned. The other two tests take the failing paths: saves that
 * must return an empty optional, and reads of hand-placed files that must return null. What the
 * tests work on is the documents folder on disk, and they rely on finding no image folders there
 * when they start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/foundation/Container.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/UIImage.h"
#include "shell/media/ImageUtils.h"
#include "tests/support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

// A landscape camera photo held upright (orientation right): 1280 x 960
// stored, the top eight rows red, everything else green.
std::shared_ptr<UIImage> portraitPhoto() {
    // Turning swaps the sides to 960 x 1280 and the cap of 640 halves that, so the stored file is
    // expected at 480 x 640. The eight red rows shrink to four red columns, x = 476 to 479.
    const int w = 1280, h = 960;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, packPremultiplied(0, 255, 0, 255));
    std::fill_n(pixels.begin(), 8 * w, packPremultiplied(255, 0, 0, 255));
    return UIImage::imageWithPixels(w, h, 1, std::move(pixels), UIImageOrientation::Right);
}

class StoredImageTest : public DrivloTest {
protected:
    // The tests append the directory constants to this path as strings. With a leading slash, as
    // in "/ImageReceipt" below, operator/ would take the right side as absolute and drop the
    // documents path.
    fs::path documents() const { return Container::documentDirectory(); }
};

TEST_F(StoredImageTest, StoresAnUprightCappedPngUnderANewNameAndReadsItBack) {
    struct Case {
        std::string directory, nameFormat, namePattern;
    } cases[] = {
        {ImageUtils::kReceiptDirectory, ImageUtils::kReceiptNameFormat, "expenseImage-"},
        {ImageUtils::kVehicleDirectory, ImageUtils::kVehicleNameFormat, "vehicleImage-"},
    };
    const std::regex uuid("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.directory);
        // The folder must be absent beforehand, which shows that saving creates it.
        ASSERT_FALSE(fs::exists(documents().string() + c.directory));
        auto name = ImageUtils::saveImageToDirectory(portraitPhoto(), c.directory, c.nameFormat);
        ASSERT_TRUE(name.has_value());
        // rfind with position 0 only looks at the start, so this tests for a prefix; namePattern
        // is compared as plain text, not as a regex.
        ASSERT_EQ(name->rfind(c.namePattern, 0), 0u) << *name;
        EXPECT_TRUE(std::regex_match(name->substr(c.namePattern.size()), uuid)) << *name;

        const fs::path file = fs::path(documents().string() + c.directory) / *name;
        auto bytes = NSFileManager::contentsAtPath(file.string());
        ASSERT_TRUE(bytes.has_value());
        ASSERT_GT(bytes->size(), 8u);
        // A PNG file opens with an eight-byte signature whose second to fourth bytes spell PNG.
        // The size check above keeps this range inside the buffer.
        EXPECT_EQ(std::string(bytes->begin() + 1, bytes->begin() + 4), "PNG");

        auto stored = ImageUtils::imageFromDirectory(c.directory, *name);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->pixelWidth(), 480);
        EXPECT_EQ(stored->pixelHeight(), 640);
        EXPECT_EQ(stored->imageOrientation(), UIImageOrientation::Up);
        // The stored top rows became the right-hand columns.
        EXPECT_EQ(stored->pixelAt(477, 320), (RGBA8{255, 0, 0, 255}));
        EXPECT_EQ(stored->pixelAt(479, 320), (RGBA8{255, 0, 0, 255}));
        EXPECT_EQ(stored->pixelAt(200, 320), (RGBA8{0, 255, 0, 255}));
    }
    // The same photo saved twice must get a second name and not overwrite the first: one receipt
    // from the loop plus this one makes two files.
    auto again = ImageUtils::saveImageToDirectory(portraitPhoto(), ImageUtils::kReceiptDirectory,
                                                  ImageUtils::kReceiptNameFormat);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(NSFileManager::contentsOfDirectoryAtPath(documents().string() + ImageUtils::kReceiptDirectory).size(),
              2u);
}

TEST_F(StoredImageTest, WritesNothingWhenThereIsNoImageOrNoFolder) {
    EXPECT_FALSE(ImageUtils::saveImageToDirectory(nullptr, ImageUtils::kReceiptDirectory,
                                                  ImageUtils::kReceiptNameFormat));
    // A missing image has to be noticed before the folder is made, so a refused save leaves no
    // empty directory behind.
    EXPECT_FALSE(fs::exists(documents() / "ImageReceipt"));

    // 42 is no known orientation. Turning such an image throws a logic_error in the
    // ScaleAndRotateImage tests, while saving has to report it as an empty optional.
    auto odd = UIImage::imageWithPixels(1, 1, 1, {0}, static_cast<UIImageOrientation>(42));
    EXPECT_FALSE(ImageUtils::saveImageToDirectory(odd, ImageUtils::kReceiptDirectory,
                                                  ImageUtils::kReceiptNameFormat));

    // A file where the folder belongs: the folder cannot be made and the file stays as it was.
    std::ofstream(documents() / "VehicleImage") << "not a folder";
    EXPECT_FALSE(ImageUtils::saveImageToDirectory(portraitPhoto(), ImageUtils::kVehicleDirectory,
                                                  ImageUtils::kVehicleNameFormat));
    // The text "not a folder" is 12 bytes long, so an unchanged size shows that the blocking file
    // was not replaced or emptied.
    EXPECT_EQ(NSFileManager::fileSize((documents() / "VehicleImage").string()), 12u);
}

TEST_F(StoredImageTest, ReadsOnlyPlainNamesInsideTheFolder) {
    auto png = encodePNG(1, 1, {packPremultiplied(0, 0, 255, 255)});
    ASSERT_TRUE(png.has_value());
    fs::create_directories(documents() / "ImageReceipt" / "a");
    // The same valid picture goes beside the folder, into a subfolder and into the folder itself,
    // so a null result for the first two cannot be blamed on bad image data.
    for (const fs::path& file : {documents() / "x", documents() / "ImageReceipt" / "a" / "b",
                                 documents() / "ImageReceipt" / "ok"})
        ASSERT_TRUE(NSFileManager::createFileAtPath(file.string(), *png));
    std::ofstream(documents() / "ImageReceipt" / "broken") << "no picture";

    EXPECT_NE(ImageUtils::imageFromDirectory("/ImageReceipt", "ok"), nullptr);
    // "a/b" and "../x" lead to readable pictures and must be refused for their form alone. "a" is
    // a directory, "missing" does not exist, and "broken" exists but cannot be decoded.
    for (const std::string name : {"", "a/b", "..", "../x", "a", "missing", "broken"})
        EXPECT_EQ(ImageUtils::imageFromDirectory("/ImageReceipt", name), nullptr) << "name: " << name;
}

}  // namespace
