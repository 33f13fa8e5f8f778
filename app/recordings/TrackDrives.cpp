/*
 * Splits a time-ordered recording into drives by first finding where the vehicle stayed and then
 * measuring the ways between. With stays at fixes 0-5 and 20-30 of 41, the ways are 5-20 and
 * 30-40, each kept if it is long enough.
 */
#include "app/recordings/TrackDrives.h"

#include <cstddef>

namespace {
struct Stay {
    std::size_t first;
    std::size_t last;
};

// Each stay as the longest run of fixes within the radius of its first.
std::vector<Stay> staysIn(const std::vector<CLLocation>& fixes, const DriveRules& rules) {
    std::vector<Stay> stays;
    std::size_t i = 0;
    while (i < fixes.size()) {
        std::size_t j = i;
        while (j + 1 < fixes.size() && fixes[j + 1].distanceFromLocation(fixes[i]) <= rules.stayRadius) ++j;
        if (fixes[j].timestamp().timeIntervalSinceDate(fixes[i].timestamp()) >= rules.stayMinutes * 60) {
            stays.push_back({i, j});
            // Stays do not overlap: the search resumes after the last fix of this one.
            i = j + 1;
        } else {
            // Too short from this fix, but a stay may still begin at the next one, so only one fix
            // is skipped.
            ++i;
        }
    }
    return stays;
}
}  // namespace

std::vector<DriveSpan> drivesIn(const std::vector<CLLocation>& fixes, const DriveRules& rules) {
    std::vector<DriveSpan> drives;
    if (fixes.empty()) return drives;
    auto addWay = [&](std::size_t from, std::size_t to) {
        // Drops the empty way before a stay that opens the recording, or after one that closes it.
        if (to <= from) return;
        const NSDate start = fixes[from].timestamp(), end = fixes[to].timestamp();
        const double meters = roadMeters(fixes, start, end);
        if (meters > rules.leastMeters) drives.push_back({start, end, meters});
    };
    std::size_t leaves = 0;  // the fix the next way starts from
    for (const auto& stay : staysIn(fixes, rules)) {
        addWay(leaves, stay.first);
        leaves = stay.last;
    }
    addWay(leaves, fixes.size() - 1);
    return drives;
}

std::vector<CLLocation> usableFixes(std::vector<CLLocation> fixes) {
    std::erase_if(fixes, [](const CLLocation& fix) {
        // Written as a negation so that a NaN accuracy is removed too.
        return !(fix.horizontalAccuracy() > 0 && fix.horizontalAccuracy() < 100);
    });
    return fixes;
}
