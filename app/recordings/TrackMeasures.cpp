/*
 * Measures stretches of a recording as the sum of distances between neighbouring fixes. Each
 * measurement first selects the fixes between two instants, both included, and relies on them
 * being in time order.
 */
#include "app/recordings/TrackMeasures.h"

namespace {
// The pointers refer into `fixes`, so the result must not outlive that vector or a change to it.
std::vector<const CLLocation*> fixesWithin(const std::vector<CLLocation>& fixes, NSDate from, NSDate to) {
    std::vector<const CLLocation*> within;
    for (const auto& fix : fixes)
        if (from <= fix.timestamp() && fix.timestamp() <= to) within.push_back(&fix);
    return within;
}
}  // namespace

DriveSpan driveSpan(const std::vector<CLLocation>& fixes, NSDate from, NSDate to, double parkedRadius) {
    const auto span = fixesWithin(fixes, from, to);
    if (span.empty()) return {from, from, 0};
    // Trims parked time: the start moves to the last fix of the unbroken run near the first one,
    // and the end likewise moves back, but never before the start.
    std::size_t first = 0;
    while (first + 1 < span.size() && span[first + 1]->distanceFromLocation(*span.front()) <= parkedRadius) ++first;
    std::size_t last = span.size() - 1;
    while (last > first && span[last - 1]->distanceFromLocation(*span.back()) <= parkedRadius) --last;
    const NSDate start = span[first]->timestamp(), end = span[last]->timestamp();
    return {start, end, roadMeters(fixes, start, end)};
}

double roadMeters(const std::vector<CLLocation>& fixes, NSDate from, NSDate to) {
    const auto span = fixesWithin(fixes, from, to);
    double meters = 0;
    for (std::size_t i = 1; i < span.size(); ++i) meters += span[i - 1]->distanceFromLocation(*span[i]);
    return meters;
}

std::optional<NSDate> firstInstantCovering(const std::vector<CLLocation>& fixes, NSDate from, NSDate to, double seconds,
                                           double meters) {
    const auto span = fixesWithin(fixes, from, to);
    // Road from the first fix of the span to each fix.
    std::vector<double> road(span.size(), 0);
    for (std::size_t i = 1; i < span.size(); ++i) road[i] = road[i - 1] + span[i - 1]->distanceFromLocation(*span[i]);
    // Start of a sliding window that only moves forward, so the search takes one pass.
    std::size_t back = 0;
    for (std::size_t i = 0; i < span.size(); ++i) {
        const NSDate earliest = span[i]->timestamp().dateByAddingTimeInterval(-seconds);
        while (span[back]->timestamp() < earliest) ++back;
        // With 60 seconds and 350 metres, and road 0, 300 and 700 at seconds 0, 60 and 120, the
        // third fix is returned: its window starts at the second, and 400 exceeds 350.
        if (road[i] - road[back] > meters) return span[i]->timestamp();
    }
    return std::nullopt;
}
