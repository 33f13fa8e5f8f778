#pragma once
#include <memory>
#include <string>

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
    void calculateDirections(const MKDirectionsRequest& request, MKDirectionsHandler answer) override;

private:
    Dialect dialect_;
    std::string baseURL_;
    std::string key_;
    std::shared_ptr<NSURLSession> session_;
};
