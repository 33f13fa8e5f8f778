#pragma once
#include <memory>
#include <vector>

#include "platform/location/LocationSource.h"

// Fixes written by a test or a generator.
class SyntheticFixSource : public LocationSource {
public:
    explicit SyntheticFixSource(std::vector<CLLocation> fixes) : LocationSource(std::move(fixes)) {}
    static std::shared_ptr<SyntheticFixSource> withFixes(std::vector<CLLocation> fixes) {
        return std::make_shared<SyntheticFixSource>(std::move(fixes));
    }

    // A fix with only position, horizontal accuracy and time known.
    static CLLocation fix(CLLocationCoordinate2D coordinate, CLLocationAccuracy horizontalAccuracy, NSDate timestamp) {
        return CLLocation(coordinate, 0, horizontalAccuracy, -1, -1, -1, timestamp);
    }
};
