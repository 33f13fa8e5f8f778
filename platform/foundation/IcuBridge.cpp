#include "platform/foundation/IcuBridge.h"

#include <cmath>

std::string IcuBridge::utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

icu::Locale IcuBridge::locale(const NSLocale& locale) { return icu::Locale(locale.identifier().c_str()); }

std::unique_ptr<icu::Calendar> IcuBridge::localeCalendar(const NSLocale& locale, const NSTimeZone& timeZone) {
    UErrorCode status = U_ZERO_ERROR;
    // createInstance takes ownership of the zone it is given, so each attempt passes a clone of
    // its own.
    std::unique_ptr<icu::Calendar> cal(
        icu::Calendar::createInstance(zone(timeZone).clone(), IcuBridge::locale(locale), status));
    if (U_FAILURE(status) || !cal) {
        status = U_ZERO_ERROR;
        cal.reset(icu::Calendar::createInstance(zone(timeZone).clone(), icu::Locale::getRoot(), status));
    }
    return cal;
}

SplitDate SplitDate::of(NSDate date) {
    double seconds = date.timeIntervalSince1970();
    // Rounding down keeps the remainder from going negative before 1970: -0.0005 s gives -1 ms and
    // a remainder of 0.0005 s.
    double millis = std::floor(seconds * 1000.0);
    return SplitDate{millis, seconds - millis / 1000.0};
}

NSDate SplitDate::with(UDate newMillis) const {
    return NSDate::dateWithTimeIntervalSince1970(newMillis / 1000.0 + remainder);
}
