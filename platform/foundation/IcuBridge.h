#pragma once
// Internal to the date stand-ins: the ICU objects behind them.
#include <memory>
#include <string>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSTimeZone.h"

struct IcuBridge {
    static const icu::TimeZone& zone(const NSTimeZone& zone);
    static NSTimeZone makeZone(std::unique_ptr<icu::TimeZone> zone);
    static icu::Locale locale(const NSLocale& locale);
    // A fresh calendar of that kind and zone, for one operation to change.
    static std::unique_ptr<icu::Calendar> calendar(const NSCalendar& calendar);
    // The current locale's own calendar in that zone.
    static std::unique_ptr<icu::Calendar> localeCalendar(const NSLocale& locale, const NSTimeZone& timeZone);
    static std::string utf8(const icu::UnicodeString& text);
};

// ICU counts whole milliseconds in calendar work; the part of an instant below
// the millisecond is kept aside and added back, so no operation rounds a date.
struct SplitDate {
    UDate millis;      // whole milliseconds since 1970
    double remainder;  // seconds below the millisecond, in [0, 0.001)

    static SplitDate of(NSDate date);
    NSDate with(UDate newMillis) const;
};
