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
    EXPECT_EQ(screen->mainView()->mainDetailsView()->unitLbl()->text(), "Km");
}
