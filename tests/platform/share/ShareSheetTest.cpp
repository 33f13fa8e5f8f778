#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/Container.h"
#include "platform/foundation/RunLoop.h"
#include "platform/share/ShareSheetDriver.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

namespace {

class ShareSheetTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        window_ = UIWindow::create(UIScreen::mainScreen().bounds());
        window_->setRootViewController(std::make_shared<UIViewController>());
        window_->makeKeyAndVisible();
        file_ = Container::temporaryDirectory() / "Drivlo Report.csv";
        std::ofstream(file_) << "a,b\n";
    }
    void TearDown() override {
        window_.reset();
        DrivloTest::TearDown();
    }
    // Presents a sheet of a text and the file; the completion's calls are kept.
    std::shared_ptr<UIActivityViewController> present() {
        auto sheet = std::make_shared<UIActivityViewController>(
            std::vector<UIActivityItem>{UIActivityItem::text("Reports"), UIActivityItem::fileURL(file_.string())});
        sheet->setExcludedActivityTypes({UIActivityTypeCopyToPasteboard});
        sheet->setCompletionWithItemsHandler(
            [this](const std::string& type, bool completed) { outcomes_.emplace_back(type, completed); });
        window_->rootViewController()->presentViewController(sheet, false, nullptr);
        RunLoop::main().advance(1);
        return sheet;
    }

    std::shared_ptr<UIWindow> window_;
    std::filesystem::path file_;
    std::vector<std::pair<std::string, bool>> outcomes_;
};

TEST_F(ShareSheetTest, APerformedActivityReceivesCopiesOfTheFilesAndTheSheetCloses) {
    auto sheet = present();
    ASSERT_EQ(ShareSheetDriver::presentedSheet(), sheet);
    EXPECT_FALSE(ShareSheetDriver::perform(sheet, UIActivityTypeCopyToPasteboard)) << "excluded";
    EXPECT_TRUE(outcomes_.empty());
    ASSERT_TRUE(ShareSheetDriver::perform(sheet, UIActivityTypeSaveToFiles));
    RunLoop::main().advance(1);
    EXPECT_EQ(ShareSheetDriver::presentedSheet(), nullptr);
    ASSERT_EQ(outcomes_.size(), 1u);
    EXPECT_EQ(outcomes_[0], std::make_pair(std::string(UIActivityTypeSaveToFiles), true));
    const auto copy = ShareSheetDriver::sharedDirectory() / "Drivlo Report.csv";
    ASSERT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(std::filesystem::file_size(copy), 4u);
    std::ifstream texts(ShareSheetDriver::sharedDirectory() / "texts.txt");
    std::string line;
    std::getline(texts, line);
    EXPECT_EQ(line, "Reports");
}

TEST_F(ShareSheetTest, AnAbandonedOrDismissedSheetReportsNoCompletionAndCopiesNothing) {
    ShareSheetDriver::abandon(present(), UIActivityTypeMail);
    RunLoop::main().advance(1);
    ShareSheetDriver::dismiss(present());
    RunLoop::main().advance(1);
    ASSERT_EQ(outcomes_.size(), 2u);
    EXPECT_EQ(outcomes_[0], std::make_pair(std::string(UIActivityTypeMail), false));
    EXPECT_EQ(outcomes_[1], std::make_pair(std::string(), false));
    EXPECT_TRUE(std::filesystem::is_empty(ShareSheetDriver::sharedDirectory()));
}

}  // namespace
