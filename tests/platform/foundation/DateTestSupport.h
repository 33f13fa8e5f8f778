#pragma once
#include <ctime>

#include "platform/foundation/NSDate.h"

// An instant given in UTC, worked out by the C library rather than by the
// code under test.
inline NSDate utcDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return NSDate::dateWithTimeIntervalSince1970(static_cast<double>(timegm(&t)));
}
