#include <algorithm>
#include <iterator>

#include "platform/foundation/StringFormat.h"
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
    EXPECT_NEAR(control.totalMiles_, 24.1 + 3.2, 1e-9);  // the display unit, each trip as its row prints it
    EXPECT_EQ(lines[1]->titleName_, "Charity");
    EXPECT_NEAR(lines[1]->milesDict_.at("Miles"), 2.0, 1e-9);
    EXPECT_NEAR(lines[1]->deductionDict_.at("Deduction"), 0.28, 1e-6);

    EXPECT_TRUE(control.getTripDataArr(localTime(2024, 3, 15), "Week").empty());
    EXPECT_TRUE(control.getTripDataArr(localTime(2023, 3, 15), "Year").empty());
    auto range = control.getTripDataArr_ToDate(localTime(2024, 2, 1), localTime(2024, 2, 29));
    ASSERT_EQ(range.size(), 3u);
    EXPECT_EQ(range[0]->titleName_, "Total");
    EXPECT_EQ(range[1]->titleName_, "Visit");
    // Its totals line adds its lines, in miles as they print, whatever the unit setting.
    EXPECT_NEAR(range[0]->milesDict_.at("Miles"), range[1]->milesDict_.at("Miles") + range[2]->milesDict_.at("Miles"),
                1e-9);
}

// Each line prints its trip's miles as "%0.2f" prints them, not rounded to
// a tenth first, and its deduction to the cent; the totals line adds what the
// lines print.
TEST_F(ReportTest, YearToDateLinesPrintEachTripsMilesToTheHundredthAndTotalTheirSum) {
    struct Case {
        double miles;  // driven
        const char* line;
        double lineDeduction;
    };
    const Case cases[] = {{16.08, "16.08 mi", 9.00}, {2.04, "2.04 mi", 1.14}, {0.96, "0.96 mi", 0.54}, {7.26, "7.26 mi", 4.07}};
    double totalDeduction = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        addTrip(localTime(2024, 2, 5 + static_cast<int>(i), 9), "Business",
                stringWithFormat("%.4f", cases[i].miles * 1609.344).c_str(), "Home", "Site");
        totalDeduction += cases[i].lineDeduction;
    }
    YearToDateControl control;
    control.setSelectedDate(localTime(2024, 3, 15));
    auto lines = control.getTripDataArr(localTime(2024, 3, 15), "Year");
    ASSERT_EQ(lines.size(), 1 + std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].miles);
        const NSDate start = localTime(2024, 2, 5 + static_cast<int>(i), 9);
        auto line = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l->date_ == start; });
        ASSERT_NE(line, lines.end());
        EXPECT_EQ(stringWithFormat("%0.2f mi", (*line)->milesDict_.at("Miles")), cases[i].line);
        EXPECT_NEAR((*line)->deductionDict_.at("Deduction"), cases[i].lineDeduction, 1e-9);
    }
    EXPECT_EQ(stringWithFormat("%0.2f mi", lines[0]->milesDict_.at("Miles")), "26.34 mi") << "not 26.40";
    EXPECT_NEAR(lines[0]->deductionDict_.at("Deduction"), totalDeduction, 1e-9);
}

// The list begins with its totals line whenever a trip line follows, as the
// screen takes its first line for the totals: also when the trips add up to
// nothing shown (too short for a tenth of a mile or a cent) or to less than
// nothing (an odometer typed lower at the end than at the start).
TEST_F(ReportTest, AListWithTripLinesAlwaysBeginsWithItsTotals) {
    struct Case {
        const char* meters;
        const char* miles;
    };
    for (const Case& c : {Case{"5", "0.00 mi"}, Case{"-1609.344", "-1.00 mi"}}) {
        SCOPED_TRACE(c.meters);
        for (const auto& trip : TripDataTable().getAllByYear(localTime(2024, 3, 15))) TripDataTable().remove(trip->t_id_);
        addTrip(localTime(2024, 2, 5, 9), "Business", c.meters);
        YearToDateControl control;
        control.setSelectedDate(localTime(2024, 3, 15));
        auto lines = control.getTripDataArr(localTime(2024, 3, 15), "Year");
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0]->titleName_, "Totals for the year 2024");
        EXPECT_FALSE(lines[0]->date_);
        EXPECT_EQ(stringWithFormat("%0.2f mi", lines[0]->milesDict_.at("Miles")), c.miles);
        EXPECT_EQ(lines[1]->titleName_, "Business");
    }
}

}  // namespace
