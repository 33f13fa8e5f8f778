/*
 * Checks how a date and a mileage type become a rate and a deduction. The fixture seeds one card
 * of four rates for each year from 2014 to 2023; a lookup takes the card covering the date's local
 * day, or a built-in fallback card if none does, and narrows the stored decimal to single
 * precision. Other tests seed a second time, edit or delete rows and then look up again, since
 * neither seeding nor a kept card may hide what the store holds now.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/foundation/NSTimeZone.h"
#include "platform/foundation/StringFormat.h"
#include "store/Records.h"
#include "store/ZVDateTimeUtils.h"
#include "store/tables/MileageRateTable.h"
#include "tests/store/StoreFixture.h"
#include "tracking/rates/MileageRateCards.h"
#include "tracking/rates/MileageRateProcess.h"
#include "tracking/rates/UpgradeAppInstall.h"

namespace {
// A moment on the device's wall clock (New York unless a case sets another zone).
NSDate local(int year, int month, int day, int hour = 12, int minute = 0) {
    return ZVDateTimeUtils::dateWithYear(year, month, day, hour, minute, 0);
}

// A rate as the lookup reads it: the decimal in single precision.
double single(double rate) { return static_cast<double>(static_cast<float>(rate)); }

class RateLookupTest : public StoreTest {
protected:
    // The base fixture goes first, because seeding writes its rows into the store it prepares.
    void SetUp() override {
        StoreTest::SetUp();
        MileageRateProcess::defaultInitializer();
        UpgradeAppInstall::setMileageRateCard();
    }
    static double rate(NSDate date, const char* type) { return MileageRateProcess::getMileageValueForDate(date, type); }
};

// Expected rates as written on the card; the tests narrow them with single() before comparing.
struct YearRates {
    int year;
    double business, medical, charity, personal;
};

TEST_F(RateLookupTest, EachSeededYearGivesItsRatesInSinglePrecision) {
    const YearRates years[] = {
        {2014, 0.56, 0.235, 0.14, 0}, {2015, 0.575, 0.23, 0.14, 0}, {2016, 0.54, 0.19, 0.14, 0},
        {2017, 0.535, 0.17, 0.14, 0}, {2018, 0.545, 0.18, 0.14, 0}, {2019, 0.58, 0.20, 0.14, 0},
        {2020, 0.575, 0.17, 0.14, 0}, {2021, 0.56, 0.16, 0.14, 0},  {2022, 0.585, 0.18, 0.14, 0},
        {2023, 0.655, 0.22, 0.14, 0},
    };
    for (const auto& y : years) {
        // Noon on 1 July is far from both ends of the year, so no zone offset can move it to
        // another card.
        NSDate midYear = local(y.year, 7, 1);
        SCOPED_TRACE(y.year);
        EXPECT_EQ(rate(midYear, "Business"), single(y.business));
        EXPECT_EQ(rate(midYear, "Medical"), single(y.medical));
        EXPECT_EQ(rate(midYear, "Charity"), single(y.charity));
        EXPECT_EQ(rate(midYear, "Personal"), single(y.personal));
    }
    // The literal pins the narrowing itself: 0.655 has no exact float, and the nearest one widens
    // to this value. Reading the decimal as a double would give 0.655 and fail.
    EXPECT_EQ(rate(local(2023, 7, 1), "Business"), 0.6549999713897705);
}

TEST_F(RateLookupTest, HundredBusinessMilesInJune2023) {
    // 100 × 0.6549999713897705 = 65.49999713897705. The deduction is not rounded; only formatting
    // it to one decimal gives 65.5.
    double deduction = MileageRateProcess::calculateDeductionFrom(100, "Business", local(2023, 6, 1));
    EXPECT_EQ(deduction, 65.49999713897705);
    EXPECT_EQ(stringWithFormat("%0.1f", deduction), "65.5");
    EXPECT_EQ(MileageRateProcess::calculateDeductionFrom(0, "Business", local(2023, 6, 1)), 0);
}

TEST_F(RateLookupTest, DatesNoStoredCardCoversUseTheFallbackCard) {
    // One date after the last seeded card and one before the first.
    for (NSDate date : {local(2031, 3, 1), local(2013, 6, 1)}) {
        EXPECT_EQ(rate(date, "Business"), single(0.56));
        EXPECT_EQ(rate(date, "Medical"), single(0.16));
        EXPECT_EQ(rate(date, "Charity"), single(0.14));
        EXPECT_EQ(rate(date, "Personal"), 0);
    }
    // No date at all is treated like a date without a card, not as an error or a rate of 0.
    EXPECT_EQ(MileageRateProcess::getMileageValueForDate(std::nullopt, "Medical"), single(0.16));
}

// A year's card runs from midnight UTC of its first day to midnight UTC of
// its last, as the texts "Jan 01 <year>" and "Dec 31 <year>" read in UTC.
TEST(YearCardTest, ACardSpansItsYearFromMidnightUtcToMidnightUtc) {
    // Covers both leap year rules: 2000 and 2024 have 366 days, while 2100 divides by 4 and still
    // has 365. A fixed day count from start to end would miss 31 December in one kind of year.
    for (int year : {1999, 2000, 2021, 2024, 2100}) {
        auto card = MileageRateCards::yearCard({year, "0.5", "0.2", "0.1", "0"});
        EXPECT_EQ(card->startDate_, ZVDateTimeUtils::getDateFromDateStr(stringWithFormat("Jan 01 %d", year))) << year;
        EXPECT_EQ(card->endDate_, ZVDateTimeUtils::getDateFromDateStr(stringWithFormat("Dec 31 %d", year))) << year;
    }
    auto fallback = MileageRateCards::fallbackCard();
    EXPECT_EQ(fallback->startDate_, NSDate::dateWithTimeIntervalSince1970(1609459200));  // 2021-01-01 00:00 UTC
    // The two moments are 364 days apart, so the end is the start of the last day, not its close.
    // Lookups therefore have to compare days, not moments.
    EXPECT_EQ(fallback->endDate_, NSDate::dateWithTimeIntervalSince1970(1640908800));    // 2021-12-31 00:00 UTC
}

TEST_F(RateLookupTest, ATypeTheCardDoesNotHoldIsWorthNothing) {
    // Type names match by exact case. Both a stored card (2023) and the fallback (2031) are asked,
    // and neither may swap in another type's rate.
    for (auto type : {"business", "BUSINESS", "Moped", ""}) {
        EXPECT_EQ(rate(local(2023, 6, 1), type), 0) << type;
        EXPECT_EQ(rate(local(2031, 6, 1), type), 0) << type;
        EXPECT_EQ(MileageRateProcess::calculateDeductionFrom(100, type, local(2023, 6, 1)), 0) << type;
    }
}

// A card covers the whole of its first and last day as the user's clock shows
// them. Medical tells the cards apart (2013 and 2024 have none: fallback 0.16).
struct DayEdge {
    const char* what;
    int year, month, day, hour, minute;
    double medical;
};

void expectDayEdges(const std::vector<DayEdge>& edges) {
    for (const auto& e : edges) {
        // The moment is built here, not in the table, so the same wall clock times become
        // different instants under each default zone.
        NSDate when = local(e.year, e.month, e.day, e.hour, e.minute);
        EXPECT_EQ(MileageRateProcess::getMileageValueForDate(when, "Medical"), single(e.medical)) << e.what;
        EXPECT_EQ(MileageRateProcess::calculateDeductionFrom(10, "Medical", when), single(e.medical) * 10) << e.what;
    }
}

// In New York 23:30 on 31 December 2022 is already 04:30 UTC on 1 January 2023, yet must give
// 0.18. In Tokyo 00:30 on 1 January 2023 is still 15:30 UTC on 31 December 2022, yet must give
// 0.22.
const std::vector<DayEdge> kYearEdges = {
    {"last moment before the first card", 2013, 12, 31, 23, 59, 0.16},
    {"first card, first minute", 2014, 1, 1, 0, 0, 0.235},
    {"2022 card, morning of its last day", 2022, 12, 31, 0, 30, 0.18},
    {"2022 card, last half hour of its last day", 2022, 12, 31, 23, 30, 0.18},
    {"2023 card, first half hour", 2023, 1, 1, 0, 30, 0.22},
    {"2023 card, last half hour", 2023, 12, 31, 23, 30, 0.22},
    {"after the last card", 2024, 1, 1, 0, 30, 0.16},
};

TEST_F(RateLookupTest, CardsCoverTheirFirstAndLastDayWestOfGreenwich) { expectDayEdges(kYearEdges); }

TEST_F(RateLookupTest, CardsCoverTheirFirstAndLastDayEastOfGreenwich) {
    // The zone changes after SetUp has seeded the cards, so cards stored under one zone must cover
    // the right days under another.
    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("Asia/Tokyo"));
    expectDayEdges(kYearEdges);
}

TEST_F(RateLookupTest, DecemberThirtyFirstAfterMidnightGreenwichIsStillThatYearsCard) {
    NSTimeZone::setDefaultTimeZone(NSTimeZone::GMT());
    // 10:00 GMT is ten hours after the card's stored end. Comparing bare moments would miss the
    // card and give the fallback's 0.56.
    NSDate morning = ZVDateTimeUtils::dateWithYear(2022, 12, 31).dateByAddingTimeInterval(10 * 3600);
    EXPECT_EQ(rate(morning, "Business"), single(0.585));
}

TEST_F(RateLookupTest, SeedingAgainStoresEachCardOnceAndKeepsEditedRates) {
    MileageRateTable table;
    auto medical = table.getRecord(ZVDateTimeUtils::dateWithYear(2019, 1, 1), "Medical");
    ASSERT_TRUE(medical);
    // Carries just the row's id and the new cost; the checks below show that the card keeps its
    // dates and its other types.
    auto edited = std::make_shared<MileageRecordData>();
    edited->mr_id_ = medical->id_;
    edited->cost_per_mile_ = Decimal::fromString("0.3");
    table.updateRecord(edited);

    UpgradeAppInstall::setMileageRateCard();
    // Ten years of four types; a second seeding that did not recognise its own rows would leave
    // 80.
    EXPECT_EQ(context()->countForFetchRequest(MileageRateRecord::fetchRequest()), 40u);
    for (int year = 2014; year <= 2023; ++year) {
        auto card = MileageRateTable().get(ZVDateTimeUtils::dateWithYear(year, 6, 1));
        ASSERT_TRUE(card) << year;
        EXPECT_EQ(card->mileageDict_.size(), 4u) << year;
        EXPECT_EQ(card->startDate_, ZVDateTimeUtils::getDateFromDateStr(stringWithFormat("Jan 01 %d", year)));
        EXPECT_EQ(card->endDate_, ZVDateTimeUtils::dateWithYear(year, 12, 31));
    }
    EXPECT_EQ(rate(local(2019, 5, 1), "Medical"), single(0.3));
}

TEST_F(RateLookupTest, SeedingFillsInOnlyAMissingYear) {
    MileageRateTable table;
    auto card2016 = table.get(ZVDateTimeUtils::dateWithYear(2016, 6, 1));
    ASSERT_TRUE(card2016);
    for (const auto& [type, rate] : card2016->mileageDict_) {
        auto row = table.getRecord(ZVDateTimeUtils::dateWithYear(2016, 6, 1), type);
        ASSERT_TRUE(table.remove(row));
    }
    // Makes sure that the year is really gone, or the refill below would prove nothing.
    ASSERT_FALSE(table.isExist(ZVDateTimeUtils::dateWithYear(2016, 6, 1)));
    UpgradeAppInstall::setMileageRateCard();
    EXPECT_EQ(context()->countForFetchRequest(MileageRateRecord::fetchRequest()), 40u);
    EXPECT_EQ(rate(local(2016, 6, 1), "Medical"), single(0.19));
}
}  // namespace

// The card of a day is kept between lookups; every change of the rate card rows
// (saved or not, taken back by a rollback) is seen by the next lookup.
TEST_F(RateLookupTest, ALookupSeesEveryChangeOfTheCardsSinceTheLastOne) {
    const NSDate day = local(2019, 5, 1);
    MileageRateTable table;
    auto medical = table.getRecord(day, "Medical");
    ASSERT_TRUE(medical);
    // Writes to the record in the context without saving and without going through the table, so
    // the lookup has to notice changes made by either route.
    auto editTo = [&](const char* text) {
        auto rows = context()->executeFetchRequest(MileageRateRecord::fetchRequest());
        for (const auto& row : *rows)
            if (row->stringValue("mr_id") == medical->id_) row->setValue("cost_per_mile", *Decimal::fromString(text));
    };
    EXPECT_EQ(rate(day, "Medical"), single(0.20));
    // Asked twice so that the second answer can come from the kept card, which the edits below
    // must then displace.
    EXPECT_EQ(rate(day, "Medical"), single(0.20));

    editTo("0.3");  // unsaved
    EXPECT_EQ(rate(day, "Medical"), single(0.3));
    // Takes the edit back without another write; a card kept from the last lookup would still say
    // 0.3.
    context()->rollback();
    EXPECT_EQ(rate(day, "Medical"), single(0.20));

    auto saved = std::make_shared<MileageRecordData>();
    saved->mr_id_ = medical->id_;
    saved->cost_per_mile_ = Decimal::fromString("0.25");
    table.updateRecord(saved);
    EXPECT_EQ(rate(day, "Medical"), single(0.25));

    // Fetches the card afresh each round. The limit of four, one per type, keeps a remove that
    // does nothing from looping for ever.
    for (int i = 0; i < 4 && table.get(day); ++i) table.remove(table.get(day));
    EXPECT_FALSE(table.get(day));
    EXPECT_EQ(rate(day, "Medical"), single(0.16)) << "the fallback card, once the day's card is gone";
}
