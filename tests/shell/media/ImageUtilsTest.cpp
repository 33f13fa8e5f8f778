#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/foundation/Container.h"
#include "shell/media/ImageUtils.h"
#include "tests/support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {
class RemoveImageTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        documents_ = Container::documentDirectory();
        receipts_ = documents_ / "ImageReceipt";
        fs::create_directories(receipts_ / "folder");
        for (const fs::path& file : {receipts_ / "keep.png", receipts_ / "folder" / "inner.png",
                                     documents_ / "secret.png", documents_ / "Log.txt"})
            std::ofstream(file) << "png";
    }
    // Everything the fixture made is still there.
    void expectAllKept() {
        for (const fs::path& file : {receipts_ / "keep.png", receipts_ / "folder" / "inner.png",
                                     documents_ / "secret.png", documents_ / "Log.txt"})
            EXPECT_TRUE(fs::exists(file)) << file;
    }
    fs::path documents_;
    fs::path receipts_;
};

TEST_F(RemoveImageTest, DeletesTheNamedFileFromTheFolderUnderDocuments) {
    std::ofstream(receipts_ / "r-1.png") << "png";
    fs::create_directories(documents_ / "VehicleImage");
    std::ofstream(documents_ / "VehicleImage" / "car.png") << "png";

    EXPECT_TRUE(ImageUtils::removeImageFromDirectory("/ImageReceipt", "r-1.png"));
    EXPECT_TRUE(ImageUtils::removeImageFromDirectory("/VehicleImage", "car.png"));
    EXPECT_FALSE(fs::exists(receipts_ / "r-1.png"));
    EXPECT_FALSE(fs::exists(documents_ / "VehicleImage" / "car.png"));
    expectAllKept();
}

TEST_F(RemoveImageTest, AMissingFileAnswersNo) {
    EXPECT_FALSE(ImageUtils::removeImageFromDirectory("/ImageReceipt", "never-stored.png"));
    EXPECT_FALSE(ImageUtils::removeImageFromDirectory("/NoSuchFolder", "keep.png"));
    expectAllKept();
}

// Receipt names can come from a restored backup: none of these may reach
// anything but one plain file inside the folder.
TEST_F(RemoveImageTest, RefusesNamesThatAreNotOnePlainFileAndDeletesNothing) {
    const std::string refused[] = {
        "",                     // would name the folder itself
        ".",                    // the folder itself
        "..",                   // Documents
        "../secret.png",        // a file beside the folder
        "../Log.txt",
        "folder/inner.png",     // a path, not a name
        "/keep.png",
        "..\\secret.png",       // a separator of another system
        "keep..png",            // any "..", however placed
        std::string("\0", 1),   // cut short at the system call: the folder again
        std::string("keep.png\0x", 10),
        "folder",               // a folder inside the folder
    };
    for (const auto& name : refused) {
        EXPECT_FALSE(ImageUtils::removeImageFromDirectory("/ImageReceipt", name)) << "name: " << name;
        expectAllKept();
        EXPECT_TRUE(fs::is_directory(receipts_)) << "name: " << name;
    }
}
}  // namespace
