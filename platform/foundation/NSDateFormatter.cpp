#include "platform/foundation/NSDateFormatter.h"

#include <unicode/smpdtfmt.h>

#include "platform/foundation/IcuBridge.h"

namespace {
// An ICU formatter for one call, in the formatter's locale, calendar and zone;
// nothing when ICU refuses the pattern.
std::unique_ptr<icu::SimpleDateFormat> makeFormat(const NSDateFormatter& f) {
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(f.dateFormat),
                                                          IcuBridge::locale(f.locale), status);
    if (U_FAILURE(status)) return nullptr;
    std::unique_ptr<icu::Calendar> cal =
        f.calendar ? IcuBridge::calendar(*f.calendar) : IcuBridge::localeCalendar(f.locale, f.timeZone);
    if (!cal) return nullptr;
    cal->setTimeZone(IcuBridge::zone(f.timeZone));
    format->adoptCalendar(cal.release());
    return format;
}
}  // namespace

std::string NSDateFormatter::stringFromDate(NSDate date) const {
    auto format = makeFormat(*this);
    if (!format) return "";
    icu::UnicodeString out;
    format->format(SplitDate::of(date).millis, out);
    return IcuBridge::utf8(out);
}

std::optional<NSDate> NSDateFormatter::dateFromString(const std::string& text) const {
    auto format = makeFormat(*this);
    if (!format) return std::nullopt;
    // Strict: no guessing at misplaced fields, no extra spaces, no days past
    // the month's end.
    format->setLenient(false);
    icu::UnicodeString input = icu::UnicodeString::fromUTF8(text);
    icu::ParsePosition position(0);
    UDate millis = format->parse(input, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
    return NSDate::dateWithTimeIntervalSince1970(millis / 1000.0);
}
