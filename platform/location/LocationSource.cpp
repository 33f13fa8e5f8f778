/*
 * Puts the fixes in time order once, at construction, so the start and end dates are just the
 * first and last elements, and an empty list has neither.
 */
#include "platform/location/LocationSource.h"

#include <algorithm>

LocationSource::LocationSource(std::vector<CLLocation> fixes) : fixes_(std::move(fixes)) {
    std::stable_sort(fixes_.begin(), fixes_.end(),
                     [](const CLLocation& a, const CLLocation& b) { return a.timestamp() < b.timestamp(); });
}

OptDate LocationSource::startDate() const {
    if (fixes_.empty()) return std::nullopt;
    return fixes_.front().timestamp();
}

OptDate LocationSource::endDate() const {
    if (fixes_.empty()) return std::nullopt;
    return fixes_.back().timestamp();
}
