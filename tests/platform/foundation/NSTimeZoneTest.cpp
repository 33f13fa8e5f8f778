/*
 * Checks zone lookup by name, offsets from GMT and the choice of the local zone. A default set in
 * code decides the local zone, and clearing it falls back to the zone of the process. Lookup gives
 * an optional, which is empty for unknown names, so callers must test it before use.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/NSTimeZone.h"
#include "tests/platform/foundation/DateTestSupport.h"
#include "tests/support/TestEnvironment.h"

namespace {
class NSTimeZoneTest : public DrivloTest {};
}  // namespace

TEST_F(NSTimeZoneTest, TestsRunInNewYorkUnlessAZoneIsSet) {
    EXPECT_EQ(NSTimeZone::localTimeZone().name(), "America/New_York");

    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("Asia/Tokyo"));
    EXPECT_EQ(NSTimeZone::localTimeZone().name(), "Asia/Tokyo");

    // Back to the process's own zone, whatever the machine has.
    NSTimeZone::setDefaultTimeZone(std::nullopt);
    EXPECT_FALSE(NSTimeZone::localTimeZone().name().empty());
    EXPECT_NE(NSTimeZone::localTimeZone().name(), "Etc/Unknown");
}

TEST_F(NSTimeZoneTest, OffsetsFollowDaylightSaving) {
    struct Case {
        std::string zone;
        NSDate date;
        int offset;
    };
    // Offsets are seconds east of GMT: New York in winter is -18000 and Kolkata is 5 * 3600 + 1800
    // = 19800. The two March rows lie one second apart, yet their offsets differ by 3600.
    const Case cases[] = {
        {"America/New_York", utcDate(2024, 1, 15, 12), -5 * 3600},
        {"America/New_York", utcDate(2024, 7, 15, 12), -4 * 3600},
        // The change itself: 2024-03-10 02:00 EST is 07:00 UTC.
        {"America/New_York", utcDate(2024, 3, 10, 6, 59, 59), -5 * 3600},
        {"America/New_York", utcDate(2024, 3, 10, 7), -4 * 3600},
        {"Europe/Berlin", utcDate(2024, 7, 15, 12), 2 * 3600},
        {"Asia/Kolkata", utcDate(2024, 7, 15, 12), 5 * 3600 + 1800},
        {"UTC", utcDate(2024, 7, 15, 12), 0},
        {"GMT+05:30", utcDate(2024, 7, 15, 12), 5 * 3600 + 1800},
    };
    for (const Case& c : cases) {
        auto zone = NSTimeZone::timeZoneWithName(c.zone);
        // Stops the test before an empty result is dereferenced on the next line.
        ASSERT_TRUE(zone) << c.zone;
        EXPECT_EQ(zone->secondsFromGMTForDate(c.date), c.offset) << c.zone << " " << c.date.timeIntervalSince1970();
    }
    EXPECT_EQ(NSTimeZone::GMT().name(), "GMT");
    EXPECT_EQ(NSTimeZone::GMT().secondsFromGMTForDate(utcDate(2024, 7, 15)), 0);
}

TEST_F(NSTimeZoneTest, UnknownNamesGiveNoZone) {
    for (const char* name : {"", "Mars/Olympus_Mons", "America/New York", "not a zone"})
        EXPECT_FALSE(NSTimeZone::timeZoneWithName(name)) << name;
}

TEST_F(NSTimeZoneTest, ZonesCompareByTheirRules) {
    EXPECT_EQ(*NSTimeZone::timeZoneWithName("Europe/Paris"), *NSTimeZone::timeZoneWithName("Europe/Paris"));
    // Paris and Berlin share the same present-day offsets and still differ, so an equal current
    // offset does not make two zones equal.
    EXPECT_FALSE(*NSTimeZone::timeZoneWithName("Europe/Paris") == *NSTimeZone::timeZoneWithName("Europe/Berlin"));
}
