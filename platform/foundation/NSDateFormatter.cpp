#include "platform/foundation/NSDateFormatter.h"

#include <unicode/smpdtfmt.h>

#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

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

// Making an ICU formatter costs a hundred times more than using one (symbols,
// number formats and calendar are loaded afresh, and its number formatters
// only become quick after a few uses), and screens format the same few
// patterns every few seconds, mostly of the same moments (a trip's start and
// end). So each thread keeps the formatters it made, by pattern, locale and
// zone, each with the last two texts it made; one with a calendar of its own
// is made each time. A pattern without seconds or finer fields gives one text
// for every moment of a local minute, so such a text also stands for the rest
// of its minute (the end of a trip moves on every few seconds).
struct KeptFormat {
    std::unique_ptr<icu::SimpleDateFormat> format;
    struct Text {
        std::optional<UDate> millis;
        std::string text;
        std::optional<double> minute;  // of the UTC clock, when the text stands for its whole minute
        int offset = 0;                 // the zone's, in seconds
    };
    Text texts[2];
    int older = 0;  // the slot a new text goes into
    bool byMinute = false;
};

// Whether the pattern has no field finer than the minute (letters outside quotes).
bool showsNothingFinerThanMinutes(const std::string& pattern) {
    bool quoted = false;
    for (char c : pattern) {
        if (c == '\'') quoted = !quoted;
        else if (!quoted && (c == 's' || c == 'S' || c == 'A')) return false;
    }
    return true;
}

KeptFormat* keptFormat(const NSDateFormatter& f, KeptFormat& once) {
    if (f.calendar) {
        once.format = makeFormat(f);
        return once.format ? &once : nullptr;
    }
    constexpr std::size_t kMaxKept = 64;
    thread_local std::unordered_map<std::string, KeptFormat> kept;
    std::string key = f.dateFormat;
    key.append(1, '\0').append(f.locale.identifier()).append(1, '\0').append(f.timeZone.name());
    if (auto found = kept.find(key); found != kept.end()) return &found->second;
    auto made = makeFormat(f);
    if (!made) return nullptr;
    if (kept.size() >= kMaxKept) kept.clear();
    return &kept.emplace(std::move(key), KeptFormat{std::move(made), {}, 0, showsNothingFinerThanMinutes(f.dateFormat)})
                .first->second;
}
}  // namespace

std::string NSDateFormatter::stringFromDate(NSDate date) const {
    KeptFormat once;
    KeptFormat* kept = keptFormat(*this, once);
    if (!kept) return "";
    const UDate millis = SplitDate::of(date).millis;
    for (const auto& known : kept->texts)
        if (known.millis == millis) return known.text;
    // Zones have changed their offset only at whole minutes since they left
    // local mean time (whose offsets have seconds): with the same whole-minute
    // offset, one UTC minute is one local minute.
    std::optional<double> minute;
    int offset = 0;
    if (kept->byMinute) {
        offset = timeZone.secondsFromGMTForDate(date);
        if (offset % 60 == 0) minute = std::floor(millis / 60000.0);
        for (const auto& known : kept->texts)
            if (minute && known.minute == minute && known.offset == offset) return known.text;
    }
    icu::UnicodeString out;
    kept->format->format(millis, out);
    auto& slot = kept->texts[kept->older];
    kept->older = 1 - kept->older;
    slot.millis = millis;
    slot.text = IcuBridge::utf8(out);
    slot.minute = minute;
    slot.offset = offset;
    return slot.text;
}

std::optional<NSDate> NSDateFormatter::dateFromString(const std::string& text) const {
    KeptFormat once;
    KeptFormat* kept = keptFormat(*this, once);
    if (!kept) return std::nullopt;
    icu::SimpleDateFormat* format = kept->format.get();
    // Strict: no guessing at misplaced fields, no extra spaces, no days past
    // the month's end.
    format->setLenient(false);
    icu::UnicodeString input = icu::UnicodeString::fromUTF8(text);
    icu::ParsePosition position(0);
    UDate millis = format->parse(input, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
    return NSDate::dateWithTimeIntervalSince1970(millis / 1000.0);
}
