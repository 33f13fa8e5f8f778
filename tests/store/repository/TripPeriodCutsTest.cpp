/*
 * Checks that the Day, Month and Year lists hold the trips whose start lies in the period, newest
 * first, by the wall clock. Setup stores trips on and just before midnights, each named after its
 * start, so an expected list reads as a list of times. One table of cases is put to both the
 * aggregate query and the row query, which keeps the two in step. The last test calls the
 * processor directly, with and without a repository behind it.
 */
#include <gtest/gtest.h>

#include "tests/store/repository/RepositoryFixture.h"

namespace {
// Trips on each side of the midnights that end a day, a month and a year, and
// of a short (clock-change) day, all on New York's wall clock.
class TripPeriodCutsTest : public RepositoryTest {
protected:
    void SetUp() override {
        RepositoryTest::SetUp();
        // The trips are saved oldest first, the reverse of the order expected back, so insertion
        // order cannot pass for sorting. This one runs 30 minutes into 2024 but belongs to 2023,
        // because its start decides.
        savedTrip(localTime(2023, 12, 31, 23, 59, 59), "2023-12-31 23:59:59");
        savedTrip(localTime(2024, 1, 1, 0, 0, 0), "2024-01-01 00:00");
        savedTrip(localTime(2024, 1, 31, 23, 59, 59), "2024-01-31 23:59:59");
        savedTrip(localTime(2024, 2, 1, 0, 0, 0), "2024-02-01 00:00");
        savedTrip(localTime(2024, 3, 10, 0, 0, 0), "2024-03-10 00:00");
        savedTrip(localTime(2024, 3, 10, 23, 30, 0), "2024-03-10 23:30");
        // March 10 has 23 hours, so counting 24 hours from its midnight would reach 1:00 on March
        // 11 and wrongly take this trip into the day before.
        savedTrip(localTime(2024, 3, 11, 0, 0, 0), "2024-03-11 00:00");
        savedTrip(localTime(2024, 12, 31, 23, 59, 0), "2024-12-31 23:59");
        savedTrip(localTime(2025, 1, 1, 0, 0, 0), "2025-01-01 00:00");
    }
    using Names = std::vector<std::string>;
};

TEST_F(TripPeriodCutsTest, APeriodHoldsTheTripsThatStartInItNewestFirst) {
    struct Case {
        const char* filter;
        NSDate date;
        Names expected;
    };
    // The date may be any moment of its period, the first and last second included. The Year case
    // for 2024 leaves out two of the nine trips: one starts a second before the year, the other at
    // the instant it ends.
    const Case cases[] = {
        {"Day", localTime(2023, 12, 31, 12), {"2023-12-31 23:59:59"}},
        {"Day", localTime(2024, 1, 1, 23, 59), {"2024-01-01 00:00"}},
        {"Day", localTime(2024, 1, 31), {"2024-01-31 23:59:59"}},
        {"Day", localTime(2024, 2, 1, 18), {"2024-02-01 00:00"}},
        // 23 hours long: the clocks went forward at 2:00.
        {"Day", localTime(2024, 3, 10, 12), {"2024-03-10 23:30", "2024-03-10 00:00"}},
        {"Day", localTime(2024, 3, 11, 0, 0, 1), {"2024-03-11 00:00"}},
        {"Day", localTime(2024, 3, 12, 9), {}},
        {"Month", localTime(2023, 12, 15), {"2023-12-31 23:59:59"}},
        {"Month", localTime(2024, 1, 31, 23, 59, 59), {"2024-01-31 23:59:59", "2024-01-01 00:00"}},
        {"Month", localTime(2024, 2, 29, 12), {"2024-02-01 00:00"}},
        {"Month", localTime(2024, 3, 1), {"2024-03-11 00:00", "2024-03-10 23:30", "2024-03-10 00:00"}},
        {"Month", localTime(2024, 12, 1), {"2024-12-31 23:59"}},
        {"Year", localTime(2023, 6, 1), {"2023-12-31 23:59:59"}},
        {"Year", localTime(2024, 12, 31, 23, 59, 59),
         {"2024-12-31 23:59", "2024-03-11 00:00", "2024-03-10 23:30", "2024-03-10 00:00", "2024-02-01 00:00",
          "2024-01-31 23:59:59", "2024-01-01 00:00"}},
        {"Year", localTime(2025, 1, 1), {"2025-01-01 00:00"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(namesOf(repo_->getTripsByDate(c.date, c.filter)), c.expected)
            << c.filter << " of " << c.date.timeIntervalSince1970();
        // The same list as trip rows only.
        EXPECT_EQ(namesOf(repo_->getTripRowsByDate(c.date, c.filter)), c.expected)
            << "rows, " << c.filter << " of " << c.date.timeIntervalSince1970();
    }
}

// The words match exactly: another case, as in "day", or a trailing space, as in "Month ", gives
// an empty list rather than a default period.
TEST_F(TripPeriodCutsTest, AnyOtherFilterWordGivesNothing) {
    for (const char* filter : {"day", "DAY", "Week", "", "Month ", "All"})
        EXPECT_TRUE(repo_->getTripsByDate(localTime(2024, 1, 1, 12), filter).empty() &&
                    repo_->getTripRowsByDate(localTime(2024, 1, 1, 12), filter).empty())
            << filter;
}

TEST_F(TripPeriodCutsTest, PeriodListsComeWithoutRoute) {
    auto day = repo_->getTripsByDate(localTime(2024, 2, 1, 12), "Day");
    ASSERT_EQ(day.size(), 1u);
    EXPECT_FALSE(day.front()->tRouteData_);
}

TEST_F(TripPeriodCutsTest, AProcessorWithoutItsRepositoryCutsNothing) {
    TripDataExProcessor sortsOnly;
    EXPECT_TRUE(sortsOnly.tripByYear(localTime(2024, 6, 1)).empty());

    TripDataExProcessor orphan;
    {
        // This second repository reads the same store, so it finds the one February trip. The
        // processor does not keep it alive, so once the block ends the same call gives an empty
        // list.
        auto repository = std::make_shared<TripDataDBInterface>();
        orphan.setTripDataDBInterface(repository);
        EXPECT_EQ(orphan.tripByMonth(localTime(2024, 2, 1)).size(), 1u);
    }
    EXPECT_TRUE(orphan.tripByMonth(localTime(2024, 2, 1)).empty()) << "the back reference does not own";
}
}  // namespace
