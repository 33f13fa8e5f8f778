#pragma once
#include <memory>
#include <vector>

#include "platform/location/CLLocation.h"
#include "platform/maps/GMSPath.h"

// A place for the directions service, known by its coordinate only.
struct MKPlacemark {
    CLLocationCoordinate2D coordinate;
    static std::shared_ptr<MKPlacemark> placemarkWithCoordinate(CLLocationCoordinate2D coordinate) {
        return std::make_shared<MKPlacemark>(MKPlacemark{coordinate});
    }
};

struct MKMapItem {
    std::shared_ptr<MKPlacemark> placemark;
    static std::shared_ptr<MKMapItem> mapItemWithPlacemark(std::shared_ptr<MKPlacemark> placemark) {
        auto item = std::make_shared<MKMapItem>();
        item->placemark = std::move(placemark);
        return item;
    }
};

enum MKDirectionsTransportType : unsigned {
    MKDirectionsTransportTypeAutomobile = 1 << 0,
    MKDirectionsTransportTypeWalking = 1 << 1,
    MKDirectionsTransportTypeTransit = 1 << 2,
    MKDirectionsTransportTypeAny = 0x0FFFFFFF,
};

struct MKDirectionsRequest {
    std::shared_ptr<MKMapItem> source;
    std::shared_ptr<MKMapItem> destination;
    MKDirectionsTransportType transportType = MKDirectionsTransportTypeAny;
};

struct MKRoute {
    CLLocationDistance distance = 0;  // metres along the road
    std::shared_ptr<GMSPath> polyline;  // the road's line; may be nullptr when the service sends none
};

struct MKDirectionsResponse {
    std::vector<std::shared_ptr<MKRoute>> routes;  // best first
};
