#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/location/CLLocation.h"

// An ordered list of coordinates for a line on the map. Immutable; build one
// point by point with GMSMutablePath or decode one from an encoded polyline.
class GMSPath {
public:
    GMSPath() = default;
    explicit GMSPath(std::vector<CLLocationCoordinate2D> coordinates) : coordinates_(std::move(coordinates)) {}
    virtual ~GMSPath() = default;

    static std::shared_ptr<GMSPath> path() { return std::make_shared<GMSPath>(); }
    // Decodes the encoded polyline format (five decimals). Text that is cut
    // short, holds a character outside the format, or leads outside the valid
    // range of latitudes and longitudes gives nullptr; the empty text gives an
    // empty path.
    static std::shared_ptr<GMSPath> pathFromEncodedPath(const std::string& encodedPath);

    std::size_t count() const { return coordinates_.size(); }
    // The coordinate at `index`; (-180, -180), which is no valid coordinate,
    // past the end.
    CLLocationCoordinate2D coordinateAtIndex(std::size_t index) const;
    const std::vector<CLLocationCoordinate2D>& coordinates() const { return coordinates_; }
    // The path in the encoded polyline format, each coordinate rounded to five decimals.
    std::string encodedPath() const;

protected:
    std::vector<CLLocationCoordinate2D> coordinates_;
};

class GMSMutablePath : public GMSPath {
public:
    static std::shared_ptr<GMSMutablePath> path() { return std::make_shared<GMSMutablePath>(); }

    void addCoordinate(CLLocationCoordinate2D coordinate) { coordinates_.push_back(coordinate); }
    void addLatitude(double latitude, double longitude) { coordinates_.push_back({latitude, longitude}); }
    void removeAllCoordinates() { coordinates_.clear(); }
};
