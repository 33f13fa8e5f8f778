/*
 * Compares two successive point lists and picks the pairwise distance nearest the average.
 * findBestDistance() first passes its list to updateLocations(), so each call is measured against
 * the list before it, and the first call on a fresh object returns 0.
 */
#include "tracking/prompts/LocationStatistics.h"

#include <cmath>

#include "platform/location/GreatCircle.h"

namespace {
CLLocationCoordinate2D coordinateOf(const LocationStatistics::Point& point) {
    // A missing entry reads as 0, so an empty point lies at latitude 0, longitude 0.
    auto value = [&point](const char* key) {
        auto it = point.find(key);
        return it == point.end() ? 0.0 : it->second;
    };
    return {value("latitude"), value("longitude")};
}
}  // namespace

void LocationStatistics::updateLocations(const std::vector<Point>& list) {
    prevLocationList_ = std::move(currentLocationList_);
    currentLocationList_ = list;
}

double LocationStatistics::findBestDistance(const std::vector<Point>& list) {
    updateLocations(list);
    if (prevLocationList_.empty() || currentLocationList_.empty()) return 0;
    std::vector<double> distances;
    for (const auto& previous : prevLocationList_)
        for (const auto& current : currentLocationList_)
            distances.push_back(GreatCircle::distance(coordinateOf(previous), coordinateOf(current)));
    double mean = 0;
    for (double d : distances) mean += d;
    mean /= static_cast<double>(distances.size());
    // Each distance nearer the mean than the best so far takes its place.
    double tolerance = 2 * mean;
    double best = 0;
    // For distances 10, 20 and 60 the mean is 30 and the tolerance starts at 60: 10 is taken (off
    // by 20), then 20 (off by 10), while 60 (off by 30) is passed over.
    for (double d : distances) {
        const double deviation = std::fabs(d - mean);
        if (deviation < tolerance) {
            best = d;
            tolerance = deviation;
        }
    }
    return best;
}
