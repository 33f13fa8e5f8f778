#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSDate.h"

// The dates of the reminders that bring the user back to the application.
// Made per use; it keeps nothing, the daily window's end lives in the settings.
class DailyAlertScheduler {
public:
    // The weekdays (Monday to Friday) of the next two weeks from now, time of
    // day kept, when the daily window has fewer than 8 days left or none is
    // stored; a new window (14 days from now, 08:00) is stored then, unless
    // exactly 7 days are left. None while 8 days or more remain.
    std::optional<std::vector<NSDate>> getNewSchedule() const;
    // The first four Mondays on or after the day two weeks from now, time of day kept.
    std::vector<NSDate> getWeeklySchedule() const;
    // 90 days from now: weekdays in the first week, then Mondays and Wednesdays.
    std::vector<NSDate> getSchedule() const;
    // The current locale's name of a weekday, 1 = Sunday to 7 = Saturday; ""
    // for a number outside that range.
    std::string weekdayNameFromWeekdayNumber(int weekday) const;
};
