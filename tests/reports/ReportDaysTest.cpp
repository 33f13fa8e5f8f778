#include <gtest/gtest.h>

#include "reports/ReportDays.h"
#include "tests/reports/ReportFixture.h"

// Day texts made once a day are the texts of each instant, on either side of
// midnight and across the days the clocks change (the fixture is in New York).
TEST_F(ReportTest, DayTextsFollowTheWallClockDay) {
    ReportDays days;
    const NSDate instants[] = {
        localTime(2024, 3, 9, 23, 59, 59), localTime(2024, 3, 10, 0, 0, 0), localTime(2024, 3, 10, 3, 30),
        localTime(2024, 3, 10, 23, 59, 59), localTime(2024, 3, 11, 0, 0, 0), localTime(2024, 11, 3, 0, 30),
        localTime(2024, 11, 3, 23, 30), localTime(2024, 11, 4, 0, 0, 1), localTime(1969, 12, 31, 23, 0),
    };
    for (NSDate instant : instants)
        EXPECT_EQ(days.dayText(instant), ZVDateTimeUtils::stringFromDate(instant)) << instant.timeIntervalSince1970();
    EXPECT_EQ(days.dayOf(localTime(2024, 11, 3, 0, 30)), days.dayOf(localTime(2024, 11, 3, 23, 30)));
    EXPECT_NE(days.dayOf(localTime(2024, 3, 9, 23, 59, 59)), days.dayOf(localTime(2024, 3, 10, 0, 0, 0)));
}
