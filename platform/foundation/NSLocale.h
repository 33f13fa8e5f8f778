#pragma once
#include <optional>
#include <string>

// A locale by its ICU identifier ("en_US", "de_DE", "en_US_POSIX"). It decides
// month and day names, the calendar the user's dates are counted in, and the
// first day of the week.
class NSLocale {
public:
    // The locale set by setCurrentLocale, else the one the environment names
    // (LC_ALL, then LANG, without codeset or modifier), else "en_US_POSIX".
    static NSLocale currentLocale();
    static NSLocale localeWithLocaleIdentifier(const std::string& identifier);
    // Overrides the current locale for the whole process; nullopt goes back to
    // the environment's. Tests pin a locale here so they do not depend on the machine.
    static void setCurrentLocale(std::optional<NSLocale> locale);

    // The canonical identifier, "de_DE" for "de-DE" too.
    const std::string& identifier() const { return identifier_; }

    bool operator==(const NSLocale&) const = default;

private:
    explicit NSLocale(std::string identifier) : identifier_(std::move(identifier)) {}
    std::string identifier_;
};
