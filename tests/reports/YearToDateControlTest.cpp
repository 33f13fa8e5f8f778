#include "reports/YearToDateControl.h"
#include "store/AppSettingManager.h"
#include "tests/reports/ReportFixture.h"
#include "tracking/rates/UpgradeAppInstall.h"

namespace {

TEST_F(ReportTest, TotalsUseTheBuiltInCardForDaysNoStoredCardCovers) {
    UpgradeAppInstall::setMileageRateCard();
    auto old = addTrip(localTime(2023, 3, 1, 9), "Business", "16093.44");
    auto recent = addTrip(localTime(2024, 3, 1, 9), "Business", "16093.44");
    YearToDateControl control;
    auto totals = control.getTotalMiles({old, recent});
    EXPECT_NEAR(totals->deductions_.doubleValue(), 6.55 + 5.60, 1e-5);
    EXPECT_NEAR(totals->miles_.doubleValue(), 20.0, 1e-9);
    EXPECT_NEAR(control.totalDeduction_, 12.15, 1e-5);
}

TEST_F(ReportTest, PeriodLinesStartWithTheirTotalsLine) {
    addTwoMonthLog();
    addTrip(localTime(2024, 3, 11, 9), "Business", "0");  // counted in no trip line
    AppSettingManager::setAppUnitString("Km");
    YearToDateControl control;
    control.setSelectedDate(localTime(2024, 3, 15));
    auto lines = control.getTripDataArr(localTime(2024, 3, 15), "Month");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->titleName_, "Totals for the month Mar 2024");
    EXPECT_NEAR(lines[0]->milesDict_.at("Miles"), 17.0, 1e-9);
    EXPECT_NEAR(lines[0]->deductionDict_.at("Deduction"), 8.40 + 0.28, 1e-5);
    EXPECT_NEAR(control.totalMiles_, 17.0 * 1.609344, 1e-9);  // the display unit
    EXPECT_EQ(lines[1]->titleName_, "Charity");
    EXPECT_NEAR(lines[1]->milesDict_.at("Miles"), 2.0, 1e-9);
    EXPECT_NEAR(lines[1]->deductionDict_.at("Deduction"), 0.28, 1e-6);

    EXPECT_TRUE(control.getTripDataArr(localTime(2024, 3, 15), "Week").empty());
    EXPECT_TRUE(control.getTripDataArr(localTime(2023, 3, 15), "Year").empty());
    auto range = control.getTripDataArr_ToDate(localTime(2024, 2, 1), localTime(2024, 2, 29));
    ASSERT_EQ(range.size(), 3u);
    EXPECT_EQ(range[0]->titleName_, "Total");
    EXPECT_EQ(range[1]->titleName_, "Visit");
}

}  // namespace
