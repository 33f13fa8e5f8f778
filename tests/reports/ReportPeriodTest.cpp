/*
 * Checks which trips a period takes in and at what rate the header totals price them. A period
 * covers whole days on the New York clock, whatever times of day its two dates carry, so the tests
 * put trips within minutes of midnight at the turn of the year. The totals test also stores a rate
 * card for 2023, which gives trips on either side of that midnight different rates.
 */
#include "reports/DataLayoutMerger.h"
#include "reports/ReportDataCreator.h"
#include "tests/reports/ReportFixture.h"
#include "tracking/rates/UpgradeAppInstall.h"

namespace {

// Keeps the order of the list, so comparing the texts checks the order of the trips as well as
// which ones came back. Each trip must have a start date.
std::vector<std::string> startTexts(const std::vector<std::shared_ptr<TripData>>& trips) {
    std::vector<std::string> texts;
    for (const auto& trip : trips) texts.push_back(ZVDateTimeUtils::stringFromDateWithTime(*trip->startDate_));
    return texts;
}

TEST_F(ReportTest, APeriodIsWholeLocalDaysWhateverTheTimesHeld) {
    // The end is given as 06:00 and the start as 18:45, yet the period is valid, because both fall
    // on one day.
    auto period = ReportPeriod::of(localTime(2023, 12, 31, 18, 45), localTime(2023, 12, 31, 6));
    ASSERT_TRUE(period);
    EXPECT_EQ(period->from, localTime(2023, 12, 31));
    // The end lies within the day's last second: later than 23:59:59 but before the next midnight.
    EXPECT_LT(period->to, localTime(2024, 1, 1));
    EXPECT_GT(period->to, localTime(2023, 12, 31, 23, 59, 59));
    EXPECT_FALSE(ReportPeriod::of(std::nullopt, localTime(2024, 1, 1)));
}

TEST_F(ReportTest, TripsEitherSideOfTheYearEndFallInTheirOwnYear) {
    // In New York; 23:30 on 31 December is already 1 January in UTC.
    addTrip(localTime(2023, 12, 31, 0, 0), "Business", "1609.344");
    addTrip(localTime(2023, 12, 31, 23, 30), "Business", "1609.344");
    addTrip(localTime(2024, 1, 1, 0, 0), "Business", "1609.344");
    addTrip(localTime(2024, 1, 1, 0, 10), "Business", "1609.344");
    // One second before 2023 begins, so the case that starts on 1 January 2023 has to leave it
    // out.
    addTrip(localTime(2022, 12, 31, 23, 59, 59), "Business", "1609.344");

    struct Case {
        NSDate from, to;
        std::vector<std::string> starts;
    };
    const Case cases[] = {
        {localTime(2023, 1, 1, 16), localTime(2023, 12, 31, 9), {"31-Dec-2023 00:00", "31-Dec-2023 23:30"}},
        {localTime(2024, 1, 1, 23, 59), localTime(2024, 12, 31, 0, 1), {"01-Jan-2024 00:00", "01-Jan-2024 00:10"}},
        {localTime(2023, 12, 31, 12), localTime(2024, 1, 1, 12),
         {"31-Dec-2023 00:00", "31-Dec-2023 23:30", "01-Jan-2024 00:00", "01-Jan-2024 00:10"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(startTexts(ReportDataCreator::getTripList(c.from, c.to, "Business")), c.starts);
        // The stored trips are all Business, so "All" must give the same list as the filter by
        // type.
        EXPECT_EQ(startTexts(ReportDataCreator::getTripList(c.from, c.to, "All")), c.starts);
        EXPECT_EQ(ReportDataCreator().get(c.from, c.to, "").size(), c.starts.size());
    }
}

TEST_F(ReportTest, TheHeaderTotalsPriceTripsAsTheRowsDo) {
    // 2023 has a stored card (Business 0.655); 2024 only the built-in one (0.56).
    UpgradeAppInstall::setMileageRateCard();
    // This trip and the next start forty minutes apart, but 10 miles make 6.55 at 0.655 and 5.60
    // at 0.56.
    addTrip(localTime(2023, 12, 31, 23, 30), "Business", "16093.44");
    addTrip(localTime(2024, 1, 1, 0, 10), "Business", "16093.44");
    addTrip(localTime(2024, 2, 1, 9), "Medical", "8046.72");

    struct Case {
        NSDate from, to;
        const char* type;
        const char* deductions;
        const char* distance;
    };
    const Case cases[] = {
        {localTime(2023, 1, 1), localTime(2023, 12, 31), "Business", "$ 6.55", "10.00 mi"},
        {localTime(2024, 1, 1), localTime(2024, 12, 31), "Business", "$ 5.60", "10.00 mi"},
        {localTime(2024, 1, 1), localTime(2024, 12, 31), "Medical", "$ 0.80", "5.00 mi"},
        {localTime(2023, 1, 1), localTime(2024, 12, 31), "All", "$ 12.95", "25.00 mi"},
    };
    for (const auto& c : cases) {
        // Each case has a merger of its own, so nothing of the previous query can reach its
        // totals.
        DataLayoutMerger merger;
        merger.generateDataFromDate(query(c.from, c.to, c.type, "PDF"), c.type);
        const HeaderLines& lines = *merger.getNext()->headerLines();
        EXPECT_EQ(lines[3]->value_->data_, c.deductions) << c.type;
        EXPECT_EQ(lines[4]->value_->data_, c.distance) << c.type;
    }
}

}  // namespace
