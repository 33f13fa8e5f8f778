#pragma once
#include "platform/foundation/NSDate.h"

// A day, month or year of the device's local calendar: from its first local
// midnight up to, not including, the first local midnight of the next period.
// A trip belongs to the period that holds its start.
struct TripPeriod {
    NSDate start;
    NSDate end;

    static TripPeriod dayOf(NSDate date);
    static TripPeriod monthOf(NSDate date);
    static TripPeriod yearOf(NSDate date);

    bool contains(NSDate date) const { return start <= date && date < end; }
};
