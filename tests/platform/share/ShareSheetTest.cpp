/*
 * Presents a share sheet over a real window and checks the three ways it can end: an activity
 * performed, an activity abandoned, or the sheet dismissed. The fixture builds the window and a
 * small file, and present() puts up a sheet whose completion calls are collected in outcomes_. The
 * tests then act through the driver or by tapping buttons, advance the run loop so that the sheet
 * can close, and look at the outcomes and at the directory that receives shared items.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/Container.h"
#include "platform/foundation/RunLoop.h"
#include "platform/share/ShareSheetDriver.h"
#include "platform/ui/AlertSheetView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

namespace {

class ShareSheetTest : public DrivloTest {
protected:
    // The base class goes first, as the window and the file depend on the environment it prepares;
    // TearDown lets go of the window before the base class cleans up.
    void SetUp() override {
        DrivloTest::SetUp();
        window_ = UIWindow::create(UIScreen::mainScreen().bounds());
        window_->setRootViewController(std::make_shared<UIViewController>());
        window_->makeKeyAndVisible();
        file_ = Container::temporaryDirectory() / "Drivlo Report.csv";
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before a sheet reads it.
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
        // The handler captures the fixture, so it may run only while the fixture is alive.
        sheet->setCompletionWithItemsHandler(
            [this](const std::string& type, bool completed) { outcomes_.emplace_back(type, completed); });
        window_->rootViewController()->presentViewController(sheet, false, nullptr);
        // Gives the presentation time to finish before the sheet is used.
        RunLoop::main().advance(1);
        return sheet;
    }

    std::shared_ptr<UIWindow> window_;
    std::filesystem::path file_;
    // One pair for each call of the completion handler: the activity type, empty if none was
    // chosen, and whether it completed.
    std::vector<std::pair<std::string, bool>> outcomes_;
};

TEST_F(ShareSheetTest, APerformedActivityReceivesCopiesOfTheFilesAndTheSheetCloses) {
    auto sheet = present();
    ASSERT_EQ(ShareSheetDriver::presentedSheet(), sheet);
    // A refused activity leaves the sheet open and reports no outcome, so the same sheet can still
    // perform another one below.
    EXPECT_FALSE(ShareSheetDriver::perform(sheet, UIActivityTypeCopyToPasteboard)) << "excluded";
    EXPECT_TRUE(outcomes_.empty());
    ASSERT_TRUE(ShareSheetDriver::perform(sheet, UIActivityTypeSaveToFiles));
    RunLoop::main().advance(1);
    EXPECT_EQ(ShareSheetDriver::presentedSheet(), nullptr);
    ASSERT_EQ(outcomes_.size(), 1u);
    EXPECT_EQ(outcomes_[0], std::make_pair(std::string(UIActivityTypeSaveToFiles), true));
    const auto copy = ShareSheetDriver::sharedDirectory() / "Drivlo Report.csv";
    ASSERT_TRUE(std::filesystem::exists(copy));
    // The four bytes of "a,b\n", so the content was copied and not just the name.
    EXPECT_EQ(std::filesystem::file_size(copy), 4u);
    // Text items have no file of their own; they are written to texts.txt.
    std::ifstream texts(ShareSheetDriver::sharedDirectory() / "texts.txt");
    std::string line;
    std::getline(texts, line);
    EXPECT_EQ(line, "Reports");
}

TEST_F(ShareSheetTest, AnAbandonedOrDismissedSheetReportsNoCompletionAndCopiesNothing) {
    ShareSheetDriver::abandon(present(), UIActivityTypeMail);
    // Lets the first sheet close before the next one is presented on the same controller.
    RunLoop::main().advance(1);
    ShareSheetDriver::dismiss(present());
    RunLoop::main().advance(1);
    ASSERT_EQ(outcomes_.size(), 2u);
    // Both endings report false. Abandoning keeps the type that had been chosen, while dismissing
    // gives an empty one.
    EXPECT_EQ(outcomes_[0], std::make_pair(std::string(UIActivityTypeMail), false));
    EXPECT_EQ(outcomes_[1], std::make_pair(std::string(), false));
    EXPECT_TRUE(std::filesystem::is_empty(ShareSheetDriver::sharedDirectory()));
}

// The sheet a person sees: the activities not excluded and Cancel, each a
// button taken by hit-testing.
TEST_F(ShareSheetTest, TheSheetShowsItsActivitiesAndCancelAsButtons) {
    // Converting to a null view gives window coordinates. The window has the screen's bounds, so
    // they serve as screen coordinates for the tap.
    auto middleOf = [](const std::shared_ptr<UIView>& view) {
        const CGRect frame = view->convertRect(view->bounds(), nullptr);
        return CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame));
    };
    auto sheet = present();
    auto view = std::dynamic_pointer_cast<AlertSheetView>(sheet->view());
    ASSERT_NE(view, nullptr);
    for (const char* shown : {"Mail", "Save to Files", "Cancel"}) EXPECT_NE(view->buttonTitled(shown), nullptr) << shown;
    EXPECT_EQ(view->buttonTitled("Copy"), nullptr) << "excluded";
    ASSERT_NE(UITouchDriver::tapScreen(middleOf(view->buttonTitled("Save to Files"))), nullptr);
    RunLoop::main().advance(1);
    ASSERT_EQ(outcomes_.size(), 1u);
    EXPECT_EQ(outcomes_[0], std::make_pair(std::string(UIActivityTypeSaveToFiles), true));
    EXPECT_TRUE(std::filesystem::exists(ShareSheetDriver::sharedDirectory() / "Drivlo Report.csv"));

    // Each call of present() makes a new sheet, so the view has to be fetched again before its
    // buttons are looked up.
    sheet = present();
    view = std::dynamic_pointer_cast<AlertSheetView>(sheet->view());
    UITouchDriver::tapScreen(middleOf(view->buttonTitled("Cancel")));
    RunLoop::main().advance(1);
    ASSERT_EQ(outcomes_.size(), 2u);
    EXPECT_EQ(outcomes_[1], std::make_pair(std::string(), false));
    EXPECT_EQ(ShareSheetDriver::presentedSheet(), nullptr);
}

}  // namespace
