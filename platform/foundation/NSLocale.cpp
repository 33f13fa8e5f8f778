#include "platform/foundation/NSLocale.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/IcuBridge.h"

namespace {
constexpr const char* kPosixLocale = "en_US_POSIX";

std::mutex& currentMutex() {
    static std::mutex m;
    return m;
}
std::optional<NSLocale>& injectedCurrent() {
    static std::optional<NSLocale> locale;
    return locale;
}

// "de_DE.UTF-8@euro" names the locale "de_DE"; "C" and "POSIX" name none.
std::string environmentLocaleName() {
    for (const char* var : {"LC_ALL", "LANG"}) {
        const char* value = std::getenv(var);
        if (!value || !*value) continue;
        std::string name(value);
        name = name.substr(0, name.find_first_of(".@"));
        if (name.empty() || name == "C" || name == "POSIX") return kPosixLocale;
        return name;
    }
    return kPosixLocale;
}
}  // namespace

NSLocale NSLocale::currentLocale() {
    {
        std::lock_guard lock(currentMutex());
        if (injectedCurrent()) return *injectedCurrent();
    }
    // Asked for by every formatter made; the environment's name is read each
    // time, but ICU is asked only when it changes.
    thread_local std::string name;
    thread_local std::optional<NSLocale> locale;
    std::string now = environmentLocaleName();
    if (!locale || now != name) {
        locale = localeWithLocaleIdentifier(now);
        name = std::move(now);
    }
    return *locale;
}

NSLocale NSLocale::localeWithLocaleIdentifier(const std::string& identifier) {
    icu::Locale locale(identifier.c_str());
    // An identifier ICU cannot read at all still makes a locale: the root one.
    return NSLocale(locale.isBogus() ? std::string() : std::string(locale.getName()));
}

void NSLocale::setCurrentLocale(std::optional<NSLocale> locale) {
    std::lock_guard lock(currentMutex());
    injectedCurrent() = std::move(locale);
}
