/*
 * Turns dates and figures into fixed texts, with a new formatter for each date call.
 */
#include "account/services/CloudTexts.h"

#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/StringFormat.h"

namespace {
NSDateFormatter posix(const char* pattern) {
    NSDateFormatter f;
    f.dateFormat = pattern;
    f.locale = NSLocale::localeWithLocaleIdentifier("en_US_POSIX");
    return f;
}
}  // namespace

std::string CloudTexts::longDate(NSDate date) { return posix("yyyy-MM-dd HH:mm:ss.SSS").stringFromDate(date); }
std::string CloudTexts::monthText(NSDate date) { return posix("MMM yyyy").stringFromDate(date); }
std::string CloudTexts::monthKey(NSDate date) { return posix("yyyy-MMM").stringFromDate(date); }
std::string CloudTexts::yearText(NSDate date) { return posix("yyyy").stringFromDate(date); }
std::string CloudTexts::mergeDate(NSDate date) { return posix("dd/MMM/yyyy HH:mm:ss").stringFromDate(date); }
// Rounds to two decimals and keeps trailing zeros, so 12.5 becomes "12.50".
std::string CloudTexts::figure(double value) { return stringWithFormat("%0.2f", value); }

std::optional<NSDate> CloudTexts::dateFromLongDate(const std::string& text) {
    // This pattern must stay the same as the one in longDate(), or texts that were written earlier
    // can no longer be read back.
    return posix("yyyy-MM-dd HH:mm:ss.SSS").dateFromString(text);
}
