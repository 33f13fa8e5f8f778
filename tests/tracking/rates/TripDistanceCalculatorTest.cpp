/*
 * Checks the summary worked out from a trip: its metres become miles, the miles are multiplied by
 * the rate for the trip's type and date, and the expenses are added to give the total. The fixture
 * stores a 2024 card with rates of its own, and trip() builds completed trips dated in that year,
 * so each expected figure can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "store/AppSettingManager.h"
#include "store/ZVDateTimeUtils.h"
#include "store/tables/MileageRateTable.h"
#include "tests/store/StoreFixture.h"
#include "tracking/rates/TripDistanceCalculator.h"

namespace {
constexpr double kMetersPerMile = 1609.344;

class TripDistanceCalculatorTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // A 2024 card with an exact binary rate, so the figures are exact.
        auto card = std::make_shared<MileageRateCardData>();
        card->startDate_ = ZVDateTimeUtils::getDateFromDateStr("Jan 01 2024");
        card->endDate_ = ZVDateTimeUtils::getDateFromDateStr("Dec 31 2024");
        card->mileageDict_ = {{"Business", *Decimal::fromString("0.5")},
                              {"Medical", *Decimal::fromString("0.25")},
                              {"Charity", *Decimal::fromString("0.125")},
                              {"Personal", *Decimal::fromString("0")}};
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to compute
        // with the fallback card's rates instead.
        ASSERT_NE(MileageRateTable().insertCard(card), nullptr);
    }

    // An empty distance or expense stands for a value that was not entered. The odometers are left
    // unset, and the date lies well inside the card's year.
    static std::shared_ptr<TripDataEx> trip(OptDecimal meters, const std::string& type, OptDecimal expenses) {
        auto t = std::make_shared<TripDataEx>();
        t->tData_ = std::make_shared<TripData>();
        t->tData_->t_id_ = "tdr-1";
        t->tData_->meters_ = meters;
        t->tData_->mileageRate_ = type;
        t->tData_->totalExpense_ = expenses;
        t->tData_->statusType_ = "Completed";
        t->tData_->startDate_ = ZVDateTimeUtils::dateWithYear(2024, 3, 15, 9, 0, 0);
        return t;
    }
};

TEST_F(TripDistanceCalculatorTest, TwoBusinessMilesAtHalfADollar) {
    auto twoMiles = Decimal::fromDouble(2 * kMetersPerMile);
    auto summary = TripDistanceCalculator::calculate(trip(twoMiles, "Business", Decimal(10)));
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->t_id_, "tdr-1");
    EXPECT_EQ(summary->meters_, twoMiles);
    // 2 miles × 0.5 = 1.0; with the expenses of 10 the total is 11.0.
    EXPECT_DOUBLE_EQ(summary->deductions_, 1.0);
    EXPECT_DOUBLE_EQ(summary->tripExpenses_, 10.0);
    EXPECT_DOUBLE_EQ(summary->totalExpense_, 11.0);
    EXPECT_EQ(summary->status_, "Completed");
    EXPECT_FALSE(summary->latitude_);
    EXPECT_FALSE(summary->longitude_);
    EXPECT_FALSE(summary->timeStamp_);
    EXPECT_EQ(summary->type_, "");
}

TEST_F(TripDistanceCalculatorTest, DeductionFollowsTheTripsMileageType) {
    // Each trip is 4 miles, so Medical gives 4 × 0.25 = 1.0. "business" and the empty type match
    // no entry on the card: they deduct 0 but still get a summary.
    struct Case {
        const char* type;
        double deduction;
    } cases[] = {{"Business", 2.0}, {"Medical", 1.0}, {"Charity", 0.5}, {"Personal", 0.0}, {"business", 0.0}, {"", 0.0}};
    for (const auto& c : cases) {
        auto summary = TripDistanceCalculator::calculate(trip(Decimal::fromDouble(4 * kMetersPerMile), c.type, {}));
        ASSERT_NE(summary, nullptr) << c.type;
        EXPECT_DOUBLE_EQ(summary->deductions_, c.deduction) << c.type;
        // These trips have no expenses, so the total is the deduction alone.
        EXPECT_DOUBLE_EQ(summary->totalExpense_, c.deduction) << c.type;
    }
}

TEST_F(TripDistanceCalculatorTest, EmptyOdometersBecomeZeroOnTheCallersTrip) {
    auto t = trip(Decimal(1000), "Business", {});
    t->tData_->endOdometer_ = Decimal(1250);
    // The summary is ignored on purpose: calculate also writes to the trip it is given, filling an
    // unset odometer with 0 and leaving a set one alone.
    TripDistanceCalculator::calculate(t);
    EXPECT_EQ(t->tData_->startOdometer_, Decimal(0));
    EXPECT_EQ(t->tData_->endOdometer_, Decimal(1250));
}

TEST_F(TripDistanceCalculatorTest, EmptyDistanceIsZeroMetresAndNoDeduction) {
    auto summary = TripDistanceCalculator::calculate(trip({}, "Business", {}));
    ASSERT_NE(summary, nullptr);
    // The missing distance comes back as a real 0, not as an empty value.
    EXPECT_EQ(summary->meters_, Decimal(0));
    EXPECT_EQ(summary->deductions_, 0.0);
    EXPECT_EQ(summary->tripExpenses_, 0.0);
    EXPECT_EQ(summary->totalExpense_, 0.0);
}

TEST_F(TripDistanceCalculatorTest, KilometreUnitStillDeductsOnMiles) {
    AppSettingManager::setAppUnitString("Km");
    auto summary = TripDistanceCalculator::calculate(trip(Decimal::fromDouble(2 * kMetersPerMile), "Business", {}));
    ASSERT_NE(summary, nullptr);
    // 3218.688 m is still 2 miles. Multiplying kilometres by the rate would give about 1.61.
    EXPECT_DOUBLE_EQ(summary->deductions_, 1.0);
}

TEST_F(TripDistanceCalculatorTest, NoTripGivesNoSummary) {
    EXPECT_EQ(TripDistanceCalculator::calculate(nullptr), nullptr);
    // A wrapper without trip data inside is turned down just like a null pointer.
    EXPECT_EQ(TripDistanceCalculator::calculate(std::make_shared<TripDataEx>()), nullptr);
}
}  // namespace
