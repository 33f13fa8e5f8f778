#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/location/CLLocation.h"
#include "platform/maps/DirectionsProvider.h"

class NSURLSession;

// Road routes from a routing web service, in one of two dialects:
//  - Directions: "<base>/maps/api/directions/json?&origin=lat,lng&destination=
//    lat,lng&mode=driving&key=<key>", the reply the map controller reads;
//  - RouteService: "<base>/route/v1/driving/lng,lat;lng,lat?overview=full&
//    geometries=polyline", the route service of the open routing engines.
// An unreachable service is MKErrorServerFailure; the reply is read by
// RouteReplies. Answers on the session's worker thread.
class WebDirectionsProvider : public DirectionsProvider {
public:
    enum class Dialect { Directions, RouteService };

    WebDirectionsProvider(Dialect dialect, std::string baseURL, std::string key = {},
                          std::shared_ptr<NSURLSession> session = nullptr);

    std::string requestURL(const MKDirectionsRequest& request) const;
    // The Directions dialect's request; without a key when none is given
    // (an address shown to the user carries none).
    static std::string directionsURL(const std::string& baseURL, CLLocationCoordinate2D from,
                                     CLLocationCoordinate2D to, const std::optional<std::string>& key);
    void calculateDirections(const MKDirectionsRequest& request, MKDirectionsHandler answer) override;

private:
    Dialect dialect_;
    std::string baseURL_;
    std::string key_;
    std::shared_ptr<NSURLSession> session_;
};
