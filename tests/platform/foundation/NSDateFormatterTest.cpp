/*
 * Checks the text NSDateFormatter makes from an instant and the instant it reads from a text. The
 * pattern sets the fields, the zone the wall clock, the locale the month names and default
 * calendar, and a calendar set by hand the year. The tests build formatters through one helper,
 * except the first, which takes the locale, zone and clock that the base fixture sets up.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/NSDateFormatter.h"
#include "tests/platform/foundation/DateTestSupport.h"
#include "tests/support/TestEnvironment.h"

namespace {
class NSDateFormatterTest : public DrivloTest {
protected:
    // The zone name must be one that timeZoneWithName knows, because its optional result is
    // dereferenced at once.
    static NSDateFormatter formatter(const std::string& pattern, const std::string& zone = "America/New_York",
                                     const std::string& locale = "en_US") {
        NSDateFormatter f;
        f.dateFormat = pattern;
        f.timeZone = *NSTimeZone::timeZoneWithName(zone);
        f.locale = NSLocale::localeWithLocaleIdentifier(locale);
        return f;
    }
};
}  // namespace

TEST_F(NSDateFormatterTest, ANewFormatterTakesTheCurrentLocaleAndZone) {
    NSDateFormatter f;
    EXPECT_EQ(f.locale.identifier(), "en_US_POSIX");
    EXPECT_EQ(f.timeZone.name(), "America/New_York");
    f.dateFormat = "dd-MMM-yyyy HH:mm";
    // This exact text can be expected because the test clock stands at 12:00 UTC on 15 March 2024,
    // 08:00 in New York.
    EXPECT_EQ(f.stringFromDate(NSDate::date()), "15-Mar-2024 08:00");
}

TEST_F(NSDateFormatterTest, FormatsFollowZoneAndLocale) {
    struct Case {
        std::string pattern, zone, locale;
        NSDate date;
        std::string expected;
    };
    NSDate march = utcDate(2024, 3, 15, 12);
    // The extra 0.0429 s shows that SSS cuts the fraction and does not round it: the texts below
    // end in .042, not .043. At 02:05 UTC New York is still at 22:05 the evening before.
    NSDate october = utcDate(2023, 10, 3, 2, 5, 9).dateByAddingTimeInterval(0.0429);
    const Case cases[] = {
        {"dd-MMM-yyyy HH:mm", "America/New_York", "en_US", march, "15-Mar-2024 08:00"},
        {"dd-MMM-yyyy HH:mm", "Asia/Tokyo", "en_US", march, "15-Mar-2024 21:00"},
        {"dd-MMM-yyyy HH:mm", "UTC", "de_DE", march, "15-März-2024 12:00"},
        {"dd-MMM-yyyy", "America/New_York", "en_US", october, "02-Oct-2023"},  // still the 2nd in New York
        {"dd-MMM-yyyy", "Asia/Tokyo", "de_DE", october, "03-Okt.-2023"},
        {"MMM yyyy", "UTC", "de_DE", utcDate(2024, 12, 1), "Dez. 2024"},
        {"yyyy-MMM", "UTC", "en_US", utcDate(2024, 12, 1), "2024-Dec"},
        {"h:mm a", "America/New_York", "en_US", march, "8:00 AM"},
        {"h:mm a", "Asia/Tokyo", "en_US", march, "9:00 PM"},
        {"yyyy-MM-dd HH:mm:ss.SSS", "America/New_York", "en_US", october, "2023-10-02 22:05:09.042"},
        {"yyyy-MM-dd HH:mm:ss.SSS", "UTC", "en_US", october, "2023-10-03 02:05:09.042"},
        {"MMddyyyy", "UTC", "en_US", october, "10032023"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatter(c.pattern, c.zone, c.locale).stringFromDate(c.date), c.expected)
            << c.pattern << " " << c.zone << " " << c.locale;
}

TEST_F(NSDateFormatterTest, ParsingReadsTheTextInTheFormattersZone) {
    // A pattern without a time reads as midnight in the formatter's zone, so the same text gives
    // 00:00 UTC for GMT and 05:00 UTC for New York in winter.
    EXPECT_EQ(formatter("MMM dd yyyy", "GMT").dateFromString("Jan 01 2014"), utcDate(2014, 1, 1));
    EXPECT_EQ(formatter("MMM dd yyyy").dateFromString("Jan 01 2014"), utcDate(2014, 1, 1, 5));
    EXPECT_EQ(formatter("dd-MMM-yyyy", "UTC", "de_DE").dateFromString("15-März-2024"), utcDate(2024, 3, 15));
    EXPECT_EQ(formatter("yyyy-MM-dd HH:mm:ss.SSS", "GMT").dateFromString("2023-10-03 02:05:09.042"),
              utcDate(2023, 10, 3, 2, 5, 9).dateByAddingTimeInterval(0.042));
    // Formatting and parsing in one zone come back to the same instant.
    NSDateFormatter f = formatter("dd-MM-yyyy HH:mm:ss", "Asia/Kolkata");
    // In Kolkata, at UTC+5:30, this is 05:29:01 on 2 July, so the round trip crosses a date. It is
    // exact because the pattern goes down to the second and the date has no fraction.
    NSDate date = utcDate(2024, 7, 1, 23, 59, 1);
    EXPECT_EQ(f.dateFromString(f.stringFromDate(date)), date);
}

// The whole text must fit the pattern, so trailing characters and other separators are refused.
// Parsing is strict where NSCalendar's dateFromComponents is lenient: 31 February gives nothing
// and is not carried into March. Bytes that are not UTF-8 give nothing too.
TEST_F(NSDateFormatterTest, TextThatDoesNotMatchGivesNothing) {
    NSDateFormatter f = formatter("dd-MMM-yyyy", "UTC");
    for (const char* text : {"", "garbage", "15-Mar-2024x", "15 Mar 2024", "15-Foo-2024",
                             "32-Mar-2024", "31-Feb-2024", "15-März-2024", "15-Mar-", "\xff\xfe"})
        EXPECT_FALSE(f.dateFromString(text)) << text;
    // Month names are the locale's: an English name does not read as German.
    EXPECT_FALSE(formatter("MMM dd yyyy", "UTC", "de_DE").dateFromString("Mar 15 2024"));
}

TEST_F(NSDateFormatterTest, TheCalendarDecidesTheYear) {
    NSDateFormatter thai = formatter("yyyy", "UTC", "th_TH");
    EXPECT_EQ(thai.stringFromDate(utcDate(2024, 6, 1)), "2567");
    // The Thai locale brings the Buddhist calendar, hence 2567; a calendar set afterwards takes
    // its place while the locale stays.
    thai.calendar = NSCalendar::gregorianCalendar();
    EXPECT_EQ(thai.stringFromDate(utcDate(2024, 6, 1)), "2024");
    // The formatter's zone wins over the calendar's.
    NSDateFormatter f = formatter("HH", "Asia/Tokyo");
    f.calendar = NSCalendar::gregorianCalendar();
    // Midnight UTC is 09:00 in Tokyo, while the calendar, made under the New York zone, would show
    // 20.
    EXPECT_EQ(f.stringFromDate(utcDate(2024, 6, 1, 0)), "09");
}

// A text is kept for the rest of its minute only where that is the same text:
// each case is formatted in turn by one kept formatter.
TEST_F(NSDateFormatterTest, AKeptTextStandsOnlyForMomentsThatShowTheSame) {
    struct Case {
        std::string pattern;
        NSDate date;
        std::string expected;
    };
    const NSDate noon = utcDate(2024, 3, 15, 12);
    // Thirty seconds before this moment the clock shows 01:59:30, ten seconds after it 01:00:10.
    const NSDate fallBack = utcDate(2023, 11, 5, 6);  // 02:00 EDT becomes 01:00 EST
    // At noon UTC local time is 07:03:58. Adding 70 s gives 07:05:08 and 61 s gives 07:04:59: both
    // lie in the same UTC minute but in different local ones, so a kept text must be bounded by
    // the local minute.
    const NSDate meanTime = utcDate(1880, 1, 1, 12);  // local mean time, 4:56:02 behind
    const Case cases[] = {
        {"HH:mm", noon, "08:00"},
        {"HH:mm", noon.dateByAddingTimeInterval(59.9), "08:00"},
        {"HH:mm", noon.dateByAddingTimeInterval(60), "08:01"},
        {"HH:mm", noon.dateByAddingTimeInterval(30), "08:00"},
        {"HH:mm:ss", noon.dateByAddingTimeInterval(10), "08:00:10"},
        {"HH:mm:ss", noon.dateByAddingTimeInterval(20), "08:00:20"},
        {"HH:mm", fallBack.dateByAddingTimeInterval(-30), "01:59"},
        {"HH:mm", fallBack.dateByAddingTimeInterval(10), "01:00"},
        {"HH:mm", meanTime.dateByAddingTimeInterval(70), "07:05"},
        {"HH:mm", meanTime.dateByAddingTimeInterval(61), "07:04"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatter(c.pattern).stringFromDate(c.date), c.expected)
            << c.pattern << " at " << c.date.timeIntervalSince1970();
}
