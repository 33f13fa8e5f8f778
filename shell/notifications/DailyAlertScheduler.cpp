/*
 * Works out which days get a reminder. Each schedule walks forward day by day from a single
 * reading of the clock and keeps the days whose weekday number fits, so the dates come out in
 * ascending order. getNewSchedule also depends on the window end stored in AppSettingManager and
 * may move it, so calling it has a lasting effect; the other methods leave the settings alone.
 */
#include "shell/notifications/DailyAlertScheduler.h"

#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/NSDateFormatter.h"
#include "store/AppSettingManager.h"
#include "store/ZVDateTimeUtils.h"

namespace {
constexpr int kSunday = 1;
constexpr int kMonday = 2;
constexpr int kWednesday = 4;
constexpr int kSaturday = 7;

constexpr int kWindowDays = 14;
// A window with this many days left or more is left alone.
constexpr int kDaysLeftToKeep = 8;
constexpr int kWindowEndHour = 8;
constexpr int kWeeklyCount = 4;
constexpr int kScheduleDays = 90;
constexpr int kFirstWeekDays = 7;

// Weekday numbers do not depend on the user's language, unlike weekday names.
int weekdayOf(NSDate date) { return NSCalendar::gregorianCalendar().component(NSCalendarUnitWeekday, date); }

bool isWeekend(int weekday) { return weekday == kSaturday || weekday == kSunday; }
}  // namespace

std::optional<std::vector<NSDate>> DailyAlertScheduler::getNewSchedule() const {
    const OptDate end = AppSettingManager::dailyAlertExpiryDate();
    const NSDate now = NSDate::date();
    const int daysLeft = end ? ZVDateTimeUtils::daysBetweenDate(now, *end) : 0;
    if (end && daysLeft >= kDaysLeftToKeep) return std::nullopt;

    if (!(end && daysLeft == kDaysLeftToKeep - 1))
        AppSettingManager::setDailyAlertExpiryDate(ZVDateTimeUtils::addDay(kWindowDays, now, kWindowEndHour, 0));
    std::vector<NSDate> dates;
    // Day 0 is today, whatever the hour. Fourteen days in a row hold each weekday twice, so the
    // result has ten dates.
    for (int day = 0; day < kWindowDays; ++day) {
        NSDate date = ZVDateTimeUtils::addDay(day, now);
        if (!isWeekend(weekdayOf(date))) dates.push_back(date);
    }
    return dates;
}

std::vector<NSDate> DailyAlertScheduler::getWeeklySchedule() const {
    std::vector<NSDate> mondays;
    const NSDate start = ZVDateTimeUtils::addDay(kWindowDays, NSDate::date());
    // The loop ends on the count of Mondays, not on a day limit. From a Wednesday start it takes
    // days 5, 12, 19 and 26.
    for (int day = 0; static_cast<int>(mondays.size()) < kWeeklyCount; ++day) {
        NSDate date = ZVDateTimeUtils::addDay(day, start);
        if (weekdayOf(date) == kMonday) mondays.push_back(date);
    }
    return mondays;
}

std::vector<NSDate> DailyAlertScheduler::getSchedule() const {
    std::vector<NSDate> dates;
    const NSDate now = NSDate::date();
    for (int day = 0; day < kScheduleDays; ++day) {
        NSDate date = ZVDateTimeUtils::addDay(day, now);
        const int weekday = weekdayOf(date);
        // Days 0 to 6 give five dates; the sparser rule applies from day 7.
        const bool keep = day < kFirstWeekDays ? !isWeekend(weekday) : (weekday == kMonday || weekday == kWednesday);
        if (keep) dates.push_back(date);
    }
    return dates;
}

std::string DailyAlertScheduler::weekdayNameFromWeekdayNumber(int weekday) const {
    if (weekday < kSunday || weekday > kSaturday) return "";
    // 7 January 2024 was a Sunday; noon keeps the day whatever the zone.
    NSDateFormatter formatter;
    formatter.dateFormat = "EEEE";
    // Weekday 4, for example, gives 10 January, a Wednesday.
    return formatter.stringFromDate(ZVDateTimeUtils::dateWithYear(2024, 1, 6 + weekday, 12, 0, 0));
}
