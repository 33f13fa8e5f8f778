#pragma once
#include <optional>
#include <string>

#include "platform/foundation/NSDate.h"

// The dates and figures the system writes to the cloud and the mailing list.
// They are read by programs, not people: built in the fixed English POSIX
// locale in the device's time zone, so a user's language can never put a
// full stop or another script into a database key or change it between runs.
namespace CloudTexts {
std::string longDate(NSDate date);       // "yyyy-MM-dd HH:mm:ss.SSS"
std::string monthText(NSDate date);      // "MMM yyyy", e.g. "Mar 2024"
std::string monthKey(NSDate date);       // "yyyy-MMM", e.g. "2024-Mar"
std::string yearText(NSDate date);       // "yyyy"
std::string mergeDate(NSDate date);      // "dd/MMM/yyyy HH:mm:ss"
std::string figure(double value);        // "%0.2f"
// The long date read back in the device's time zone; nothing when it does not fit.
std::optional<NSDate> dateFromLongDate(const std::string& text);
}  // namespace CloudTexts
