#pragma once
#include <optional>
#include <string>

#include "platform/foundation/NSDate.h"

// The rules the report screens step their periods by, for "Day", "Month" and "Year".
struct ReportPeriodKind {
    // `date` moved by n periods of the kind in the Gregorian calendar (the time
    // of day kept, a missing day of month clamped); unchanged for another kind.
    static NSDate step(NSDate date, const std::string& kind, int n);
    // Whether a later period may be shown: the date's period is not today's.
    static bool canStepForward(NSDate date, const std::string& kind);
    // "dd-MMM-yyyy", "MMM yyyy" or "yyyy"; nothing for another kind.
    static std::optional<std::string> label(NSDate date, const std::string& kind);
};
