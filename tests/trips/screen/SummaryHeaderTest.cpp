#include "platform/foundation/NSTimeZone.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/UILabel.h"
#include "store/AppNotifications.h"
#include "trips/screen/MainDetailsView.h"
#include "tracking/location/TrackingNotifications.h"
#include "store/MainViewData.h"
#include "tests/trips/screen/TripScreenFixture.h"

TEST(SummaryHeaderSlicesTest, SmallAmountsScaleAndHalvesRoundAwayFromZero) {
    struct Case {
        double deduction, expenses;
        long first, second;
    };
    for (const Case& c : {Case{0.45, 12.00, 5, 120}, Case{0.0, 0.0, 0, 0}, Case{1.50, 0.00, 2, 0},
                          Case{3.2, 0.5, 32, 5}, Case{12.49, 7.5, 12, 8}}) {
        SCOPED_TRACE(testing::Message() << c.deduction << " / " << c.expenses);
        const auto slices = MainPieChartView::slicesFor(c.deduction, c.expenses);
        EXPECT_EQ(slices[0], c.first);
        EXPECT_EQ(slices[1], c.second);
    }
}

TEST_F(TripScreenTest, TheHeaderShowsTypePurposeAndAmountsOfTheTrip) {
    auto trip = storeTrip(NSDate::date().dateByAddingTimeInterval(-3600), 10, "Charity");
    auto screen = showTripScreen();
    auto header = screen->mainView()->pieChartView();
    EXPECT_EQ(header->mileageRateLbL()->text(), "Charity") << "an empty purpose shows the type";
    EXPECT_EQ(header->expenseAmountLbl()->text(), "$ 0.00");
    EXPECT_EQ(header->deductionAmountLbl()->text().substr(0, 2), "$ ");
    EXPECT_EQ(screen->mainView()->mainDetailsView()->distanceLbl()->text(), "10.0");
    header->setMileageRate("Unknown", "Lunch");
    EXPECT_EQ(header->mileageRateLbL()->text(), "Lunch");
}

// The header's type and purpose choice: stored, the default for new trips,
// and one update notice.
TEST_F(TripScreenTest, ATypeChosenOnTheHeaderIsStoredAndBecomesTheDefault) {
    auto trip = storeTrip(NSDate::date().dateByAddingTimeInterval(-3600), 10);
    auto screen = showTripScreen();
    int updates = 0;
    auto token = std::make_shared<int>();
    NSNotificationCenter::defaultCenter().addObserver(token, kUpdateTripNotification, [&](const auto&) { ++updates; });
    screen->mainView()->didSelectMileageRate("Medical", "Doctor");
    EXPECT_EQ(TripDataDBInterface().get(trip->tData_->t_id_)->tData_->mileageRate_, "Medical");
    EXPECT_EQ(TripDataDBInterface().get(trip->tData_->t_id_)->tData_->tripName_, "Doctor");
    EXPECT_EQ(AppSettingManager::getDefaultMileageaType(), "Medical");
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(screen->mainView()->pieChartView()->mileageRateLbL()->text(), "Doctor");
}

TEST_F(TripScreenTest, AnExpenseAddedOnTheCardRaisesTheTotalAndIsStored) {
    auto trip = storeTrip(NSDate::date().dateByAddingTimeInterval(-3600), 10);
    for (const char* amount : {"10.00", "5.25"}) {
        auto expense = std::make_shared<ExpenseData>();
        expense->amount_ = Decimal::fromString(amount);
        expense->categoryName_ = "Parking";
        trip->expenseDataList_.push_back(expense);
        if (!trip->consolidatedExpenseList_) trip->consolidatedExpenseList_ = std::make_shared<ConsolidatedExpenseList>();
        trip->consolidatedExpenseList_->insertExpenseList_.push_back(expense);
    }
    TripDataDBInterface().update(trip);
    auto screen = showTripScreen();
    auto added = std::make_shared<ExpenseData>();
    added->amount_ = Decimal::fromString("12.50");
    added->categoryName_ = "Tolls";
    screen->mainView()->mainDetailsView()->didSaveTripExpense(added);
    screen::settle();
    auto stored = TripDataDBInterface().get(trip->tData_->t_id_);
    EXPECT_EQ(stored->tData_->totalExpense_->stringValue(), "27.75");
    EXPECT_EQ(stored->expenseDataList_.size(), 3u);
    EXPECT_EQ(screen->mainView()->pieChartView()->expenseAmountLbl()->text(), "$ 27.75");
}

TEST_F(TripScreenTest, SwitchingTheUnitRedrawsTheDistance) {
    storeTrip(NSDate::date().dateByAddingTimeInterval(-3600), 10);
    auto screen = showTripScreen();
    AppSettingManager::setAppUnitString("Km");
    NSNotificationCenter::defaultCenter().postNotificationName(kUnitSwitchChanged);
    screen::settle();
    EXPECT_EQ(screen->mainView()->mainDetailsView()->distanceLbl()->text(), "16.1");
    EXPECT_EQ(screen->mainView()->mainDetailsView()->unitLbl()->text(), "km") << "the unit as it is written";
}

// The end moves with every live step; its text follows its minute in the zone
// shown, a half-hour zone's included, and the zone itself.
TEST_F(TripScreenTest, TheEndTimeFollowsItsMinuteAndTheZone) {
    auto card = MainDetailsView::create(CGRectMake(0, 0, 375, 300));
    auto trip = std::make_shared<TripDataEx>();
    trip->tData_ = std::make_shared<TripData>();
    const double halfPastFourUtc = 1709613000;  // 2024-03-05 04:30 UTC
    trip->tData_->startDate_ = NSDate::dateWithTimeIntervalSince1970(halfPastFourUtc - 3600);
    card->setTripDataEx(trip);
    struct Step {
        const char* zone;
        double secondsAfter;
        const char* shown;
    };
    for (const Step& step : {Step{"Asia/Kolkata", -1, "9:59 AM"}, Step{"Asia/Kolkata", 0, "10:00 AM"},
                             Step{"Asia/Kolkata", 59, "10:00 AM"}, Step{"Asia/Kolkata", 60, "10:01 AM"},
                             Step{"America/New_York", 60, "11:31 PM"}}) {
        SCOPED_TRACE(testing::Message() << step.zone << " +" << step.secondsAfter);
        NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName(step.zone));
        trip->tData_->endDate_ = NSDate::dateWithTimeIntervalSince1970(halfPastFourUtc + step.secondsAfter);
        card->setMainViewData(std::make_shared<MainViewData>());
        EXPECT_EQ(card->destTimeLbl()->text(), step.shown);
    }
    NSTimeZone::setDefaultTimeZone(std::nullopt);
}
