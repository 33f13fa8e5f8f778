/*
 * Checks the stored defaults: how rate cards and expense categories are seeded, and what a later
 * update may touch. The first fixture seeds the cards, types two rates into 2023 and sets the test
 * clock to choose which card is today's; an update may then move only that card's rates, and only
 * those the person did not type. The second shows that seeding categories adds missing names and
 * leaves existing rows as they are.
 */
#include <gtest/gtest.h>

#include "store/Records.h"
#include "store/ZVDateTimeUtils.h"
#include "store/tables/ExpenseCategoryTable.h"
#include "store/tables/MileageRateTable.h"
#include "tests/store/StoreFixture.h"
#include "tracking/rates/MileageRateCards.h"
#include "tracking/rates/MileageRateProcess.h"
#include "tracking/rates/UpgradeAppInstall.h"

namespace {
NSDate local(int year, int month, int day, int hour = 12) {
    return ZVDateTimeUtils::dateWithYear(year, month, day, hour, 0, 0);
}

// For well-formed literals only, as the parsed value is dereferenced without a check.
Decimal rate(const char* text) { return *Decimal::fromString(text); }

using Rates = std::map<std::string, Decimal>;

class RateCardUpdateTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        UpgradeAppInstall::setMileageRateCard();
        // The person's own Medical and Personal rates on the 2023 card.
        for (auto type : {"Medical", "Personal"}) UpgradeAppInstall::updateMileageRecord(local(2023, 2, 1), "0.9", type);
        // Confirms the starting point, so a later match with typed2023() means that the typed
        // rates were kept.
        ASSERT_EQ(card(2023), typed2023());
    }
    // The card found is dereferenced at once, so ask only for years that have one.
    static Rates card(int year) { return MileageRateTable().get(ZVDateTimeUtils::dateWithYear(year, 6, 1))->mileageDict_; }
    // 0.9 differs from both the seeded rates and those in kLater, so a typed rate that was
    // overwritten cannot pass unnoticed.
    static const Rates& typed2023() {
        static const Rates rates{{"Business", rate("0.655")}, {"Charity", rate("0.14")},
                                 {"Medical", rate("0.9")}, {"Personal", rate("0.9")}};
        return rates;
    }
    // Rates a later version of the application might bring for the year.
    static constexpr MileageRateCards::YearRates kLater{2023, "0.67", "0.21", "0.15", "0.01"};
    // The 2023 card after an update to kLater: the seeded rates moved, the typed ones kept.
    static const Rates& later2023() {
        static const Rates rates{{"Business", rate("0.67")}, {"Charity", rate("0.15")},
                                 {"Medical", rate("0.9")}, {"Personal", rate("0.9")}};
        return rates;
    }
    // A failed count becomes 0, which then fails the comparison with 40.
    size_t rows() { return context()->countForFetchRequest(MileageRateRecord::fetchRequest()).value_or(0); }
};

TEST_F(RateCardUpdateTest, AVersionChangeMovesOnlyTheSeededRatesOfTodaysCard) {
    clock().set(local(2023, 6, 1).timeIntervalSince1970());
    UpgradeAppInstall::updateMileageRateCard();
    EXPECT_EQ(card(2023), typed2023()) << "the rates the person typed stay";
    UpgradeAppInstall::updateMileageRateCard(kLater);
    // Business goes from 0.655 to 0.67 and Charity from 0.14 to 0.15, while Medical and Personal
    // stay at 0.9 instead of becoming 0.21 and 0.01.
    EXPECT_EQ(card(2023), later2023());
    EXPECT_EQ(card(2022).at("Business"), rate("0.585"));
    EXPECT_EQ(rows(), 40u);
}

TEST_F(RateCardUpdateTest, VersionChangeOnTheEveningOfTheCardsLastDayStillFindsIt) {
    // 22:00 is past the card's stored end, the midnight UTC that opens 31 December, so today's
    // card has to be found by day.
    clock().set(local(2023, 12, 31, 22).timeIntervalSince1970());
    UpgradeAppInstall::updateMileageRateCard(kLater);
    EXPECT_EQ(card(2023), later2023());
}

TEST_F(RateCardUpdateTest, VersionChangeIn2024ChangesNothing) {
    // No card covers 2024. The update must neither create one nor fall back to changing 2023, even
    // though kLater names that year.
    clock().set(local(2024, 1, 1, 0).timeIntervalSince1970());
    UpgradeAppInstall::updateMileageRateCard();
    UpgradeAppInstall::updateMileageRateCard(kLater);
    EXPECT_EQ(card(2023), typed2023());
    EXPECT_EQ(rows(), 40u);
    EXPECT_FALSE(MileageRateTable().isExist(ZVDateTimeUtils::dateWithYear(2024, 1, 1)));
}

// A card the person made (here by typing a Personal rate for a year the
// built-in card priced) keeps every rate, though the person typed only one.
TEST_F(RateCardUpdateTest, AVersionChangeLeavesACardThePersonMade) {
    // Starts from the fallback card's rates, moves the dates to 2026 and replaces Personal, so the
    // other three rates are ones the person never typed.
    auto made = MileageRateCards::fallbackCard();
    made->startDate_ = ZVDateTimeUtils::dateWithYear(2026, 1, 1);
    made->endDate_ = ZVDateTimeUtils::dateWithYear(2026, 12, 31);
    made->mileageDict_.insert_or_assign("Personal", rate("0.3"));
    ASSERT_TRUE(MileageRateTable().insertCard(made));
    clock().set(local(2026, 3, 1).timeIntervalSince1970());
    for (const auto& rates : {MileageRateCards::kCurrentRates, kLater}) {
        UpgradeAppInstall::updateMileageRateCard(rates);
        EXPECT_EQ(card(2026), made->mileageDict_);
    }
}

TEST_F(RateCardUpdateTest, ARateThatIsNotANumberChangesNothing) {
    // "0.5x" begins with a valid number; the whole text must be refused, not read as 0.5.
    for (auto text : {"", "abc", ".", "-", "0.5x"}) {
        UpgradeAppInstall::updateMileageRecord(local(2023, 6, 1), text, "Medical");
        EXPECT_EQ(card(2023).at("Medical"), rate("0.9")) << text;
    }
    auto row = MileageRateTable().getRecord(ZVDateTimeUtils::dateWithYear(2023, 6, 1), "Medical");
    // The single row must still hold its rate too, not merely exist.
    EXPECT_TRUE(row->mileageDict_.count("Medical"));
}

TEST_F(RateCardUpdateTest, OneRateChangesOnlyThatTypeOfTheCoveringCard) {
    UpgradeAppInstall::updateMileageRecord(local(2021, 3, 1), "0.25", "Charity");
    EXPECT_EQ(card(2021), (Rates{{"Business", rate("0.56")}, {"Charity", rate("0.25")},
                                 {"Medical", rate("0.16")}, {"Personal", rate("0.00")}}));
    // An unknown type and, next, a date without a card: neither may add a row, so the card stays
    // at four types and the store at 40 rows.
    UpgradeAppInstall::updateMileageRecord(local(2021, 3, 1), "0.25", "Moped");
    UpgradeAppInstall::updateMileageRecord(local(2031, 3, 1), "0.25", "Charity");
    EXPECT_EQ(card(2021).size(), 4u);
    EXPECT_EQ(rows(), 40u);
}

class DefaultCategoriesTest : public StoreTest {
protected:
    static std::vector<std::pair<std::string, std::int64_t>> stored() {
        std::vector<std::pair<std::string, std::int64_t>> all;
        // Keeps the table's own order, which the tests compare. A category without an icon shows
        // as -1, a value no default uses.
        for (const auto& c : ExpenseCategoryTable().getAll()) all.emplace_back(c->name_, c->iconIndex_.value_or(-1));
        return all;
    }
};

TEST_F(DefaultCategoriesTest, SeedsTheEightDefaultsOnceInOrder) {
    UpgradeAppInstall::setCategory();
    // The second call must find the names already there and add nothing.
    UpgradeAppInstall::setCategory();
    EXPECT_EQ(stored(), (std::vector<std::pair<std::string, std::int64_t>>{
                            {"Toll", 1}, {"Gasoline", 2}, {"Breakfast", 3}, {"Coffee", 4}, {"Carwash", 25},
                            {"Maintenance", 6}, {"Roadside Assistance", 19}, {"Parking", 13}}));
}

TEST_F(DefaultCategoriesTest, BringsBackOnlyADeletedDefaultAndIgnoresOtherSpellings) {
    ExpenseCategoryTable table;
    auto lower = std::make_shared<ExpenseCategory>();
    // Names match by exact case, so this row does not stand in for the default "Toll" and both are
    // stored.
    lower->name_ = "toll";
    lower->iconIndex_ = 7;
    table.insert(lower);
    UpgradeAppInstall::setCategory();
    EXPECT_TRUE(table.isExist("Toll"));

    for (const auto& c : table.getAll())
        if (c->name_ == "Coffee") table.remove(c);
    // The person's "toll" was inserted first, so the rows run "toll", "Toll", "Gasoline" and index
    // 2 is Gasoline.
    auto gasoline = table.getAll().at(2);
    ASSERT_EQ(gasoline->name_, "Gasoline");
    gasoline->iconIndex_ = 9;
    table.update(gasoline);

    UpgradeAppInstall::setCategory();
    auto all = stored();
    // Eight defaults and the person's "toll". Coffee returns as a new row at the end with its
    // default icon 4, while Gasoline keeps the edited 9.
    EXPECT_EQ(all.size(), 9u);
    EXPECT_EQ(all.back(), (std::pair<std::string, std::int64_t>{"Coffee", 4}));
    EXPECT_EQ(all.at(2), (std::pair<std::string, std::int64_t>{"Gasoline", 9}));
}
}  // namespace
