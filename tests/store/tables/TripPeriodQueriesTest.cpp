/*
 * Checks the queries that turn an instant into the local day, month or year around it, and the one
 * that spans the days of two instants. The boundary tests store trips just inside and just outside
 * a period and compare the names that come back, newest first. The last two tests cover what a
 * period query leaves behind: its filter on the table object, its log lines and the values in the
 * shared TickCounter.
 */
#include <gtest/gtest.h>

#include "platform/foundation/NSTimeZone.h"
#include "platform/foundation/SystemLog.h"
#include "store/TickCounter.h"
#include "store/tables/TripDataTable.h"
#include "tests/store/StoreFixture.h"
#include "tests/store/tables/TripTablesTestSupport.h"

// Periods are local days, months and years: from the first local midnight up
// to, not including, the next period's. The fixture's zone is New York, so a
// query that used UTC bounds would cut at 19:00 or 20:00 local time.
namespace {
using TripPeriodQueriesTest = StoreTest;
using Strings = std::vector<std::string>;

TEST_F(TripPeriodQueriesTest, DayRunsFromMidnightToMidnightNewestFirst) {
    storeTrip(localTime(2024, 3, 14, 23, 59, 59), "day before");
    storeTrip(localTime(2024, 3, 15, 0, 0, 0), "midnight");
    storeTrip(localTime(2024, 3, 15, 20, 30), "evening");  // 00:30 UTC the next day
    storeTrip(localTime(2024, 3, 15, 23, 59, 59), "last second");
    storeTrip(localTime(2024, 3, 16, 0, 0, 0), "next day");

    Strings day{"last second", "evening", "midnight"};
    // The day's first second and its last give the same answer, and midnight belongs to the day it
    // opens.
    EXPECT_EQ(namesOf(TripDataTable().getAllByDay(localTime(2024, 3, 15, 0, 0, 0))), day);
    EXPECT_EQ(namesOf(TripDataTable().getAllByDay(localTime(2024, 3, 15, 23, 59, 59))), day);
    EXPECT_EQ(namesOf(TripDataTable().getAllByDay(localTime(2024, 3, 16, 12))), Strings{"next day"});
}

TEST_F(TripPeriodQueriesTest, DayOfAClockChangeIsTheWholeLocalDay) {
    // 10 March 2024 has 23 hours in New York; 3 November has 25.
    storeTrip(localTime(2024, 3, 10, 0, 0, 0), "spring start");
    storeTrip(localTime(2024, 3, 10, 23, 59, 59), "spring end");
    // A day counted as 24 hours would end at 01:00 on 11 March and take this trip in; in autumn it
    // would end at 23:00 on 3 November and lose the one at 23:59:59.
    storeTrip(localTime(2024, 3, 11, 0, 0, 0), "after spring");
    storeTrip(localTime(2024, 11, 3, 23, 59, 59), "autumn end");
    storeTrip(localTime(2024, 11, 4, 0, 0, 0), "after autumn");

    EXPECT_EQ(namesOf(TripDataTable().getAllByDay(localTime(2024, 3, 10, 12))), (Strings{"spring end", "spring start"}));
    EXPECT_EQ(namesOf(TripDataTable().getAllByDay(localTime(2024, 11, 3, 12))), Strings{"autumn end"});
}

TEST_F(TripPeriodQueriesTest, MonthOfALeapFebruaryHasTwentyNineDays) {
    storeTrip(localTime(2024, 1, 31, 23, 59, 59), "january");
    storeTrip(localTime(2024, 2, 1, 0, 0, 0), "first");
    // New York is five hours behind UTC in February, so this is already 04:30 on 1 March in UTC.
    storeTrip(localTime(2024, 2, 29, 23, 30), "leap day");
    storeTrip(localTime(2024, 3, 1, 0, 0, 0), "march");

    for (int day : {1, 15, 29}) {
        EXPECT_EQ(namesOf(TripDataTable().getAllByMonth(localTime(2024, 2, day, 18))), (Strings{"leap day", "first"}))
            << day;
    }
}

TEST_F(TripPeriodQueriesTest, DecemberEndsAtNewYearMidnight) {
    storeTrip(localTime(2023, 12, 31, 23, 59, 59), "new year's eve");
    storeTrip(localTime(2024, 1, 1, 0, 0, 0), "new year");

    // December ends in the next year, so the month and year queries share one cut, at midnight on
    // 1 January.
    EXPECT_EQ(namesOf(TripDataTable().getAllByMonth(localTime(2023, 12, 31, 23))), Strings{"new year's eve"});
    EXPECT_EQ(namesOf(TripDataTable().getAllByMonth(localTime(2024, 1, 1, 0))), Strings{"new year"});
    EXPECT_EQ(namesOf(TripDataTable().getAllByYear(localTime(2023, 12, 31, 23, 59, 59))), Strings{"new year's eve"});
    EXPECT_EQ(namesOf(TripDataTable().getAllByYear(localTime(2024, 1, 1, 0))), Strings{"new year"});
}

TEST_F(TripPeriodQueriesTest, YearIsTheLocalYearInEveryZone) {
    for (const char* zone : {"America/New_York", "Pacific/Auckland", "Asia/Kolkata", "Pacific/Honolulu", "UTC"}) {
        SCOPED_TRACE(zone);
        // Set before the trips are made, so that their starts and the query's bounds fall in the
        // same zone. Midnight on 1 January 2023 in Auckland is 11:00 UTC on 31 December 2022, and
        // 22:00 on 31 December 2023 in Honolulu is 08:00 UTC on 1 January 2024; a UTC year would
        // lose both.
        NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName(zone));
        auto inside = storeTrip(localTime(2023, 12, 31, 22), "31 Dec 2023");
        auto start = storeTrip(localTime(2023, 1, 1, 0), "1 Jan 2023");
        auto before = storeTrip(localTime(2022, 12, 31, 22), "31 Dec 2022");
        auto after = storeTrip(localTime(2024, 1, 1, 0), "1 Jan 2024");

        EXPECT_EQ(namesOf(TripDataTable().getAllByYear(localTime(2023, 6, 1, 12))), (Strings{"31 Dec 2023", "1 Jan 2023"}));
        // Empties the store for the next zone, whose list would otherwise gain these trips.
        for (const auto& trip : {inside, start, before, after}) TripDataTable().remove(trip->t_id_);
    }
}

TEST_F(TripPeriodQueriesTest, RangeCoversWholeDaysFromTheFirstThroughTheSecond) {
    storeTrip(localTime(2024, 3, 9, 23, 59, 59), "before");
    storeTrip(localTime(2024, 3, 10, 0, 0, 0), "first day");
    storeTrip(localTime(2024, 3, 12, 23, 59, 59), "last day");
    storeTrip(localTime(2024, 3, 13, 0, 0, 0), "after");

    // The clock times do not count: 15:00 on the 10th still takes in that day's midnight, and
    // 08:00 on the 12th its last second.
    EXPECT_EQ(namesOf(TripDataTable().getAllFromDate(localTime(2024, 3, 10, 15), localTime(2024, 3, 12, 8))),
              (Strings{"last day", "first day"}));
    // The first instant is later than the second, yet both fall on the 12th, so the range is that
    // one day.
    EXPECT_EQ(namesOf(TripDataTable().getAllFromDate(localTime(2024, 3, 12, 15), localTime(2024, 3, 12, 8))),
              Strings{"last day"});
}

TEST_F(TripPeriodQueriesTest, PeriodQueryLeavesItsPeriodOnTheTable) {
    storeTrip(localTime(2024, 3, 15, 9), "today");
    storeTrip(localTime(2024, 3, 16, 9), "tomorrow");
    TripDataTable table;
    table.getAllByDay(localTime(2024, 3, 15, 9));
    EXPECT_EQ(namesOf(table.getAll()), Strings{"today"});
}

TEST_F(TripPeriodQueriesTest, MonthAndYearBuildsResetTheTickCounter) {
    storeTrip(localTime(2024, 3, 15, 9), "a");
    storeTrip(localTime(2024, 3, 16, 9), "b");
    storeTrip(localTime(2024, 4, 16, 9), "c");
    for (bool byYear : {false, true}) {
        TickCounter& counter = TickCounter::instance();
        // Start values that a missed reset would leave visible in the zero checks below.
        counter.method_ticks_ = counter.place_ticks_ = counter.no_of_routes_ = 99;
        SystemLog::startCapture();
        auto trips = byYear ? TripDataTable().getAllByYear(localTime(2024, 3, 15))
                            : TripDataTable().getAllByMonth(localTime(2024, 3, 15));
        SystemLog::stopCapture();
        std::string name = byYear ? "getAllByYear" : "getAllByMonth";
        // The order shows createTripData running inside the query. Capture began after the trips
        // were stored, so no other lines may appear.
        EXPECT_EQ(SystemLog::captured(),
                  (Strings{name + " start", "createTripData start", "createTripData end", name + " end"}));
        // March holds two of the trips and 2024 all three.
        EXPECT_EQ(counter.no_of_trips_, trips.size());
        // The clock stands still in tests: a fresh count spends no ticks.
        EXPECT_EQ(counter.method_ticks_, 0u);
        EXPECT_EQ(counter.place_ticks_, 0u);
        EXPECT_EQ(counter.no_of_routes_, 0u);
        EXPECT_GE(counter.tick_end_, counter.tick_start_);
    }
}
}  // namespace
