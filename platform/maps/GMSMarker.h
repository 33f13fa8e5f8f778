#pragma once
#include <memory>
#include <string>

#include "platform/location/CLLocation.h"
#include "platform/maps/GMSOverlay.h"

// A pin: where, the title and snippet of its info window, and the name of its icon image.
class GMSMarker : public GMSOverlay {
public:
    static std::shared_ptr<GMSMarker> markerWithPosition(CLLocationCoordinate2D position) {
        auto marker = std::make_shared<GMSMarker>();
        marker->position = position;
        return marker;
    }

    CLLocationCoordinate2D position;
    std::string title;
    std::string snippet;
    std::string iconName;  // empty: the kit's default pin
};
