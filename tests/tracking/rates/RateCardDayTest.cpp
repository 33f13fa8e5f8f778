#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/NSTimeZone.h"
#include "tests/platform/foundation/DateTestSupport.h"
#include "tests/support/TestEnvironment.h"
#include "tracking/rates/RateCardDay.h"

namespace {
class RateCardDayTest : public DrivloTest {};

// A moment is looked up as the day the user's clock shows, written as that
// day's midnight GMT, whatever the zone's offset, its daylight saving or the
// side of 1970 it falls on.
TEST_F(RateCardDayTest, AMomentFallsOnTheDayTheLocalClockShows) {
    struct Case {
        const char* zone;
        NSDate moment;
        NSDate day;
    };
    const Case cases[] = {
        {"America/New_York", utcDate(2024, 1, 1, 4, 59, 59), utcDate(2023, 12, 31)},
        {"America/New_York", utcDate(2024, 1, 1, 5), utcDate(2024, 1, 1)},
        {"America/New_York", utcDate(2024, 3, 10, 7, 30), utcDate(2024, 3, 10)},  // just after the spring change
        {"America/New_York", utcDate(2024, 11, 3, 3, 59, 59), utcDate(2024, 11, 2)},  // daylight saving's last second
        {"America/New_York", utcDate(1970, 1, 1, 4, 59, 59), utcDate(1969, 12, 31)},
        {"America/New_York", utcDate(1950, 6, 15, 3, 59, 59), utcDate(1950, 6, 14)},
        {"Asia/Tokyo", utcDate(2023, 12, 31, 15), utcDate(2024, 1, 1)},
        {"Asia/Tokyo", utcDate(2023, 12, 31, 14, 59, 59), utcDate(2023, 12, 31)},
        {"Asia/Kolkata", utcDate(2024, 2, 28, 18, 30), utcDate(2024, 2, 29)},  // half an hour past a whole one
        {"Asia/Kolkata", utcDate(2024, 2, 28, 18, 29, 59), utcDate(2024, 2, 28)},
        {"Pacific/Chatham", utcDate(2024, 6, 30, 11, 15), utcDate(2024, 7, 1)},  // +12:45
        {"GMT", utcDate(2022, 12, 31, 23, 59, 59), utcDate(2022, 12, 31)},
        {"GMT", utcDate(1901, 1, 1), utcDate(1901, 1, 1)},
    };
    for (const Case& c : cases) {
        NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName(c.zone));
        EXPECT_EQ(rateCardDay(c.moment), c.day) << c.zone << " " << c.moment.timeIntervalSince1970();
    }
}

TEST_F(RateCardDayTest, ThePartOfASecondBeforeMidnightIsStillThatDay) {
    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("America/New_York"));
    EXPECT_EQ(rateCardDay(utcDate(2024, 7, 2, 4).dateByAddingTimeInterval(-0.0004)), utcDate(2024, 7, 1));
    EXPECT_EQ(rateCardDay(utcDate(1969, 7, 2, 4).dateByAddingTimeInterval(-0.0004)), utcDate(1969, 7, 1));
}
}  // namespace
