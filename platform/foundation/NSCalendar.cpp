/*
 * Turns instants into calendar fields and back, and does date arithmetic, by driving ICU
 * calendars. An operation clones the prototype, sets the clone and reads or moves its fields,
 * while time below a millisecond travels apart in SplitDate or the nanosecond member. The loops
 * share one table that ties units, ICU fields and component members together. ICU calls do nothing
 * once their status holds an error, so a single check after a run of calls is enough.
 */
#include "platform/foundation/NSCalendar.h"

#include <unicode/gregocal.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/foundation/IcuBridge.h"

// Shared between copies of a calendar and the per-thread cache in gregorianCalendar, hence handed
// out as pointer to const.
struct NSCalendar::Impl {
    // Never changed after creation; every operation works on a clone.
    std::unique_ptr<icu::Calendar> prototype;
};

namespace {
// The calendar fields behind the units, in the order they are added.
struct UnitField {
    NSCalendarUnit unit;
    UCalendarDateFields field;
    std::optional<int> NSDateComponents::*member;
};
// Larger units must stay before smaller ones: the loops that add and subtract dates depend on it.
// Nanoseconds have no row because ICU's finest field is the millisecond, so each method handles
// them apart.
constexpr UnitField kFields[] = {
    {NSCalendarUnitEra, UCAL_ERA, &NSDateComponents::era},
    {NSCalendarUnitYear, UCAL_YEAR, &NSDateComponents::year},
    {NSCalendarUnitMonth, UCAL_MONTH, &NSDateComponents::month},
    {NSCalendarUnitDay, UCAL_DATE, &NSDateComponents::day},
    {NSCalendarUnitWeekday, UCAL_DAY_OF_WEEK, &NSDateComponents::weekday},
    {NSCalendarUnitHour, UCAL_HOUR_OF_DAY, &NSDateComponents::hour},
    {NSCalendarUnitMinute, UCAL_MINUTE, &NSDateComponents::minute},
    {NSCalendarUnitSecond, UCAL_SECOND, &NSDateComponents::second},
};

bool has(NSCalendarUnit units, NSCalendarUnit unit) { return (units & unit) != 0; }

// ICU counts months from 0; the components count them from 1.
int toIcu(UCalendarDateFields field, int value) { return field == UCAL_MONTH ? value - 1 : value; }
int fromIcu(UCalendarDateFields field, int value) { return field == UCAL_MONTH ? value + 1 : value; }
}  // namespace

NSCalendar::NSCalendar(std::shared_ptr<const Impl> impl, NSTimeZone zone)
    : impl_(std::move(impl)), timeZone_(std::move(zone)) {}

std::unique_ptr<icu::Calendar> IcuBridge::calendar(const NSCalendar& calendar) {
    return std::unique_ptr<icu::Calendar>(calendar.impl_->prototype->clone());
}

NSCalendar NSCalendar::gregorianCalendar() {
    NSTimeZone zone = NSTimeZone::localTimeZone();
    const std::string locale = NSLocale::currentLocale().identifier();
    // Making one loads the locale's week data and costs far more than the
    // operation it is made for; the prototype never changes, so each thread
    // keeps the last one made and hands it out again for the same zone and locale.
    struct Kept {
        std::string zone, locale;
        std::shared_ptr<const Impl> impl;
    };
    thread_local Kept kept;
    // The kept calendar is empty on a thread's first call. There is one slot, so a change of zone
    // or locale replaces it.
    if (kept.impl && kept.zone == zone.name() && kept.locale == locale) return NSCalendar(kept.impl, zone);
    UErrorCode status = U_ZERO_ERROR;
    auto impl = std::make_shared<Impl>();
    impl->prototype = std::make_unique<icu::GregorianCalendar>(IcuBridge::zone(zone).clone(),
                                                               IcuBridge::locale(NSLocale::currentLocale()), status);
    // A locale ICU cannot use falls back to the root locale; the failed status has to be reset
    // first, or the second attempt would do nothing.
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        impl->prototype =
            std::make_unique<icu::GregorianCalendar>(IcuBridge::zone(zone).clone(), icu::Locale::getRoot(), status);
    }
    kept = Kept{zone.name(), locale, impl};
    return NSCalendar(std::move(impl), zone);
}

NSCalendar NSCalendar::currentCalendar() {
    NSTimeZone zone = NSTimeZone::localTimeZone();
    auto impl = std::make_shared<Impl>();
    impl->prototype = IcuBridge::localeCalendar(NSLocale::currentLocale(), zone);
    return NSCalendar(std::move(impl), zone);
}

std::string NSCalendar::calendarIdentifier() const { return impl_->prototype->getType(); }

void NSCalendar::setTimeZone(const NSTimeZone& zone) {
    // The prototype may be shared with other calendars and the cache, so the zone is changed on a
    // new copy and theirs stay as they were.
    auto impl = std::make_shared<Impl>();
    impl->prototype.reset(impl_->prototype->clone());
    impl->prototype->setTimeZone(IcuBridge::zone(zone));
    impl_ = std::move(impl);
    timeZone_ = zone;
}

NSDateComponents NSCalendar::components(NSCalendarUnit units, NSDate date) const {
    auto cal = IcuBridge::calendar(*this);
    SplitDate split = SplitDate::of(date);
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(split.millis, status);
    NSDateComponents out;
    // Units not asked for stay unset, which component() relies on to find its single value.
    for (const UnitField& f : kFields) {
        if (has(units, f.unit)) out.*f.member = fromIcu(f.field, cal->get(f.field, status));
    }
    if (has(units, NSCalendarUnitNanosecond)) {
        // 123 ms with a remainder of 0.0004567 s gives 123,456,700. The clamp below matters when
        // rounding reaches 1,000,000,000, which would be a whole second.
        double nanos = cal->get(UCAL_MILLISECOND, status) * 1e6 + split.remainder * 1e9;
        out.nanosecond = std::clamp(static_cast<int>(std::lround(nanos)), 0, 999'999'999);
    }
    return out;
}

NSDateComponents NSCalendar::components(NSCalendarUnit units, NSDate from, NSDate to) const {
    auto cal = IcuBridge::calendar(*this);
    SplitDate start = SplitDate::of(from);
    SplitDate end = SplitDate::of(to);
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(start.millis, status);
    NSDateComponents out;
    // Each unit counts only what the larger ones left over: from 10 March 08:00 to 12 April 11:00,
    // month, day and hour give 1, 2 and 3. Era and weekday are no lengths of time and are skipped.
    for (const UnitField& f : kFields) {
        if (f.field == UCAL_ERA || f.field == UCAL_DAY_OF_WEEK || !has(units, f.unit)) continue;
        // Moves the calendar forward by the whole units found.
        out.*f.member = cal->fieldDifference(end.millis, f.field, status);
    }
    if (has(units, NSCalendarUnitNanosecond)) {
        // The fields were compared in whole milliseconds, so the remainders are settled here and
        // the result can be negative: 10.0009 s to 11.0001 s gives 1 second and -800,000 ns. If
        // seconds were not asked for, the rest may be long, and the clamp to two seconds either
        // way keeps it within an int.
        double rest = (end.millis - cal->getTime(status)) / 1000.0 + (end.remainder - start.remainder);
        out.nanosecond = static_cast<int>(std::clamp(std::trunc(rest * 1e9), -2e9, 2e9));
    }
    if (U_FAILURE(status)) return NSDateComponents{};
    return out;
}

// Expects a single unit; given several, the first one in table order wins. A unit that fills no
// member gives 0.
int NSCalendar::component(NSCalendarUnit unit, NSDate date) const {
    NSDateComponents c = components(unit, date);
    for (const UnitField& f : kFields) {
        if (c.*f.member) return *(c.*f.member);
    }
    return c.nanosecond.value_or(0);
}

std::optional<NSDate> NSCalendar::dateFromComponents(const NSDateComponents& c) const {
    auto cal = IcuBridge::calendar(*this);
    // Lenient, so values out of range carry over: month 13 becomes January of the next year.
    cal->setLenient(true);
    // Without this the clone's own date and time would fill in the fields that are not given.
    cal->clear();
    // Fields set later win in ICU's resolution, so a weekday is set first and
    // only when no day is given.
    if (c.weekday && !c.day) cal->set(UCAL_DAY_OF_WEEK, *c.weekday);
    for (const UnitField& f : kFields) {
        if (f.field != UCAL_DAY_OF_WEEK && c.*f.member) cal->set(f.field, toIcu(f.field, *(c.*f.member)));
    }
    UErrorCode status = U_ZERO_ERROR;
    UDate millis = cal->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return NSDate::dateWithTimeIntervalSince1970(millis / 1000.0 + c.nanosecond.value_or(0) / 1e9);
}

std::optional<NSDate> NSCalendar::dateByAddingComponents(const NSDateComponents& c, NSDate date) const {
    auto cal = IcuBridge::calendar(*this);
    cal->setLenient(true);
    SplitDate split = SplitDate::of(date);
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(split.millis, status);
    // Largest unit first, since the order changes the result: 30 January plus a month and a day
    // goes to 28 February, then 1 March in a common year, while the day first would end on 28
    // February.
    for (const UnitField& f : kFields) {
        if (c.*f.member && *(c.*f.member) != 0) cal->add(f.field, *(c.*f.member), status);
    }
    UDate millis = cal->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    // The date's own remainder comes back before the nanoseconds are added, as plain elapsed time.
    return split.with(millis).dateByAddingTimeInterval(c.nanosecond.value_or(0) / 1e9);
}

NSDate NSCalendar::startOfDayForDate(NSDate date) const {
    auto cal = IcuBridge::calendar(*this);
    // Where the clocks skip midnight, 00:00 does not exist that day. A strict calendar would
    // report an error; a lenient one moves on to a real time, 01:00 for a skip of one hour.
    cal->setLenient(true);
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(SplitDate::of(date).millis, status);
    for (UCalendarDateFields f : {UCAL_HOUR_OF_DAY, UCAL_MINUTE, UCAL_SECOND, UCAL_MILLISECOND}) cal->set(f, 0);
    UDate millis = cal->getTime(status);
    if (U_FAILURE(status)) return date;
    // The remainder is left out on purpose, as the start of a day has no fraction.
    return NSDate::dateWithTimeIntervalSince1970(millis / 1000.0);
}
