#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/location/CLLocation.h"

// Road distances between the points of a drive from the distance-matrix web
// service: first, previous, current and last point.
class GDistanceStats {
public:
    // unit as the service writes it ("km", "mi", "m", "ft") and the value; a
    // value in kilometres comes in metres.
    using DistanceCompletion = std::function<void(std::string unit, double value)>;

    // First, previous and current all become `location`.
    void setFirstLocation(const std::shared_ptr<CLLocation>& location);
    // The current point becomes the previous one; `location` the current one.
    void setLatestLocation(const std::shared_ptr<CLLocation>& location);
    void setLastLocation(const std::shared_ptr<CLLocation>& location);

    // One request; the completion runs on the main run loop only when the reply
    // holds a distance text made of a number, a blank and a unit.
    void calculateDistance(const std::shared_ptr<CLLocation>& origin, const std::shared_ptr<CLLocation>& destination,
                           DistanceCompletion completion);

    // First to current, previous to current, current to last: each only when
    // both points are located (no latitude or longitude of 0), and each calls
    // its completion when the distance arrives.
    void calculateInitialDistance(std::function<void()> completion);
    void calculateContiguousDistance(std::function<void()> completion);
    void calculateLastDistance(std::function<void()> completion);

    std::shared_ptr<CLLocation> firstLoc_;
    std::shared_ptr<CLLocation> prevLoc_;
    std::shared_ptr<CLLocation> currLoc_;
    std::shared_ptr<CLLocation> lastLoc_;

private:
    void calculateBetween(const std::shared_ptr<CLLocation>& from, const std::shared_ptr<CLLocation>& to,
                          std::function<void()> completion);
};
