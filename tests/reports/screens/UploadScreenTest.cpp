/*
 * Follows a report from the choice of period and format to the file on disk and the Google Drive
 * screen that takes over. The upload screen keeps these choices in one filter object, which the
 * test reads after each step and finally changes directly. The steps build on one another, so the
 * custom range and the switched format stay in force for the checks further down.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/UISegmentedControl.h"
#include "platform/ui/UISwitch.h"
#include "platform/ui/UITouchDriver.h"
#include "reports/screens/UploadGDriveViewCtrl.h"
#include "store/AppConstants.h"
#include "tests/reports/screens/ReportScreenFixture.h"

namespace {

using UploadScreenTest = ReportScreenTest;

TEST_F(UploadScreenTest, TheUploadStepWritesTheChosenFormatAndPushesTheDriveScreen) {
    addTwoMonthLog();
    auto screen = std::make_shared<UploadGDriveViewCtrl>();
    push(screen);
    EXPECT_EQ(screen->title(), "Upload Reports");
    // A reference to the screen's own filter, read right after opening: the start values cover the
    // whole calendar year 2024 and not just the days up to the test's 15 March.
    const auto& q = *screen->queryFilter_;
    EXPECT_EQ(q.fromDate_, localTime(2024, 1, 1));
    EXPECT_EQ(q.toDate_, localTime(2024, 12, 31));
    EXPECT_EQ(q.mileType_, "Business");
    EXPECT_EQ(q.fileType_, "PDF");
    EXPECT_EQ(q.emp_name_, "");
    EXPECT_TRUE(std::filesystem::exists(AppConstants::getPDFFileName())) << "written as the screen loads";
    EXPECT_EQ(screen->dateSegYearView_->emailReportBtnView_->addExpenseLbl_->text(),
              "Upload PDF / CSV Report to Google Drive");
    // The chosen period shows in the application's colour, as on the export screen.
    ASSERT_TRUE(screen->dateSegmentCtrl_->selectedSegmentTintColor());
    EXPECT_EQ(*screen->dateSegmentCtrl_->selectedSegmentTintColor(), *AppConstants::app_theme_color());
    render();

    // A custom range stays in force after "Year" is chosen again.
    screen->didSaveDateFrom(localTime(2024, 2, 1), localTime(2024, 2, 29));
    EXPECT_FALSE(screen->dateSegRangeView_->isHidden());
    screen->showYear();
    EXPECT_FALSE(screen->dateSegYearView_->isHidden());
    EXPECT_EQ(screen->queryFilter_->toDate_, localTime(2024, 2, 29));

    auto formatRow = screen->dateSegYearView_->expTableView_->tableView->cellForRowAtIndexPath(
        NSIndexPath::indexPathForRow(2, 0));
    // Row 2 carries the format switch as its accessory view. One tap turns the initial "PDF" into
    // the "CSV" that the drive screen reports below.
    auto formatSwitch = std::dynamic_pointer_cast<UISwitch>(formatRow->accessoryView());
    ASSERT_TRUE(tap(formatSwitch));
    // Any CSV file left by an earlier run is removed first, so finding one afterwards proves that
    // this tap wrote it.
    std::filesystem::remove(AppConstants::getCSVFileName());
    ASSERT_TRUE(tap(screen->dateSegYearView_->emailReportBtnView_->button_));
    settle();
    // The cast gives null when another screen is on top, so this also checks which screen was
    // pushed.
    auto drive = std::dynamic_pointer_cast<GDriveViewController>(top());
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->fileType_, "CSV");
    EXPECT_TRUE(std::filesystem::exists(AppConstants::getCSVFileName()));

    // The width function is static and takes the filter as its argument, so setting the flags
    // directly is enough and no option row has to be tapped.
    screen->queryFilter_->reportOptionsArr_[0]->isSelected_ = true;
    screen->queryFilter_->reportOptionsArr_[1]->isSelected_ = true;
    EXPECT_EQ(UploadGDriveViewCtrl::calculateTableWidth(*screen->queryFilter_), 720);
}

}  // namespace
