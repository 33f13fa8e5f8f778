#pragma once
#include <optional>
#include <vector>

#include "platform/location/CLLocation.h"

// What a recording itself says about a drive, measured on its time-ordered
// fixes with great-circle steps from fix to fix.

// When the vehicle left its starting place and reached its last one, and the
// road between.
struct DriveSpan {
    NSDate start;
    NSDate end;
    double meters = 0;
};

// The drive among the fixes dated from `from` to `to`: it starts at the last
// fix still within `parkedRadius` of the first of them and ends at the first
// fix within that radius of the last, so that standing before and after (with
// its jitter) is left out. No fix in the span gives a span of zero at `from`.
DriveSpan driveSpan(const std::vector<CLLocation>& fixes, NSDate from, NSDate to, double parkedRadius);

// The road between the fixes dated from `from` to `to`.
double roadMeters(const std::vector<CLLocation>& fixes, NSDate from, NSDate to);

// The first fix dated from `from` to `to` by which the fixes of the `seconds`
// before it (from `from` on) span more than `meters` of road; nothing when the
// vehicle never goes that fast.
std::optional<NSDate> firstInstantCovering(const std::vector<CLLocation>& fixes, NSDate from, NSDate to, double seconds,
                                           double meters);
