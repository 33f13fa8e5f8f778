/*
 * Wraps ICU time zones in values that share one immutable Impl, built by IcuBridge::makeZone. The
 * local zone is the injected one if set, else a host zone worked out once and kept; the mutex
 * guards only the injected one. Lookups by name and the host zone both pass through isUnknown
 * before a zone is accepted.
 */
#include "platform/foundation/NSTimeZone.h"

#include <mutex>

#include "platform/foundation/IcuBridge.h"

struct NSTimeZone::Impl {
    std::unique_ptr<icu::TimeZone> zone;
    std::string name;
};

namespace {
std::mutex& defaultMutex() {
    static std::mutex m;
    return m;
}
std::optional<NSTimeZone>& injectedDefault() {
    static std::optional<NSTimeZone> zone;
    return zone;
}
// ICU answers a name it cannot resolve with a placeholder zone rather than null, so a null check
// alone would let a misspelt name through as a valid zone.
bool isUnknown(const icu::TimeZone& zone) {
    icu::UnicodeString id;
    zone.getID(id);
    return id == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID);
}
}  // namespace

NSTimeZone IcuBridge::makeZone(std::unique_ptr<icu::TimeZone> zone) {
    icu::UnicodeString id;
    zone->getID(id);
    auto impl = std::make_shared<NSTimeZone::Impl>();
    impl->name = utf8(id);
    impl->zone = std::move(zone);
    return NSTimeZone(std::move(impl));
}

const icu::TimeZone& IcuBridge::zone(const NSTimeZone& zone) { return *zone.impl_->zone; }

NSTimeZone NSTimeZone::localTimeZone() {
    {
        std::lock_guard lock(defaultMutex());
        if (injectedDefault()) return *injectedDefault();
    }
    // ICU reads TZ, then the system's zone, once per process; so is the zone made of it.
    static const NSTimeZone host = [] {
        std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
        if (!zone || isUnknown(*zone)) return GMT();
        return IcuBridge::makeZone(std::move(zone));
    }();
    return host;
}

NSTimeZone NSTimeZone::GMT() {
    // ICU keeps ownership of the zone getGMT returns, so a clone is what the unique_ptr may
    // delete.
    static const NSTimeZone gmt = IcuBridge::makeZone(std::unique_ptr<icu::TimeZone>(icu::TimeZone::getGMT()->clone()));
    return gmt;
}

std::optional<NSTimeZone> NSTimeZone::timeZoneWithName(const std::string& name) {
    if (name.empty()) return std::nullopt;
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(name)));
    if (!zone || isUnknown(*zone)) return std::nullopt;
    return IcuBridge::makeZone(std::move(zone));
}

void NSTimeZone::setDefaultTimeZone(std::optional<NSTimeZone> zone) {
    std::lock_guard lock(defaultMutex());
    injectedDefault() = std::move(zone);
}

const std::string& NSTimeZone::name() const { return impl_->name; }

int NSTimeZone::secondsFromGMTForDate(NSDate date) const {
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    // The false says the instant is in GMT, not local wall time. Offsets come in milliseconds: New
    // York in summer gives -18000000 and 3600000, so the result is -14400.
    impl_->zone->getOffset(SplitDate::of(date).millis, false, raw, dst, status);
    if (U_FAILURE(status)) return 0;
    return (raw + dst) / 1000;
}

bool NSTimeZone::operator==(const NSTimeZone& other) const {
    return impl_ == other.impl_ || *impl_->zone == *other.impl_->zone;
}
