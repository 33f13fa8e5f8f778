#pragma once
#include "platform/location/CLLocation.h"

inline constexpr float kGMSMinZoomLevel = 2;
inline constexpr float kGMSMaxZoomLevel = 21;

// Where the map looks: the coordinate at the centre of the view and the zoom
// (at zoom z the whole world is 256 * 2^z points wide).
struct GMSCameraPosition {
    CLLocationCoordinate2D target;
    float zoom = kGMSMinZoomLevel;

    static GMSCameraPosition cameraWithTarget(CLLocationCoordinate2D target, float zoom) { return {target, zoom}; }
    static GMSCameraPosition cameraWithLatitude(double latitude, double longitude, float zoom) {
        return {{latitude, longitude}, zoom};
    }
};
