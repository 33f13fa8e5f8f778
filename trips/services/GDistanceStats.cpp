/*
 * Keeps the points of a drive and asks the distance-matrix service for the road distance between
 * pairs of them. The setters move the points along as the drive goes on, and the three calculate
 * methods each choose a pair and share one path: check both points, send the request, read the
 * reply, call back. The points are read when a calculate method is called, so they must be set
 * before it.
 */
#include "trips/services/GDistanceStats.h"

#include <optional>
#include <strings.h>

#include "platform/foundation/StringFormat.h"
#include "platform/net/AppConfiguration.h"
#include "store/Position.h"
#include "trips/services/DirectionsReply.h"
#include "trips/services/MapsWebRequest.h"

namespace {

bool located(const std::shared_ptr<CLLocation>& location) {
    return location && hasPosition(location->coordinate());
}

std::string latLong(const std::shared_ptr<CLLocation>& location) {
    // A null location is written as 0,0 rather than dereferenced; calculateBetween filters such
    // points out, a direct call of calculateDistance does not.
    auto c = location ? location->coordinate() : CLLocationCoordinate2D{};
    return stringWithFormat("%f,%f", c.latitude, c.longitude);
}

}  // namespace

void GDistanceStats::setFirstLocation(const std::shared_ptr<CLLocation>& location) {
    firstLoc_ = prevLoc_ = currLoc_ = location;
}

void GDistanceStats::setLatestLocation(const std::shared_ptr<CLLocation>& location) {
    // The old current point must be saved before it is overwritten. After first A, then latest B
    // and C, the previous point is B and the current one C, while the first stays A.
    prevLoc_ = currLoc_;
    currLoc_ = location;
}

void GDistanceStats::setLastLocation(const std::shared_ptr<CLLocation>& location) { lastLoc_ = location; }

void GDistanceStats::calculateDistance(const std::shared_ptr<CLLocation>& origin,
                                       const std::shared_ptr<CLLocation>& destination,
                                       DistanceCompletion completion) {
    std::string url = AppConfiguration::mapsWebServiceURL() + "/maps/api/distancematrix/json?units=metric" +
                      "&origins=" + latLong(origin) + "&destinations=" + latLong(destination) + "&mode=driving";
    using Distance = std::optional<DirectionsReply::MatrixDistance>;
    getMapsWebReply<Distance>(url, DirectionsReply::matrixDistance,
                              [completion = std::move(completion)](Distance distance) {
                                  // Without a readable distance the completion is never called, so
                                  // a caller must not wait for it.
                                  if (!distance || !completion) return;
                                  // The service writes "km"; either case counts.
                                  bool kilometres = strcasecmp(distance->unit.c_str(), "km") == 0;
                                  // "12.3 km" arrives as 12300 with the unit still "km"; "850 m"
                                  // arrives as 850.
                                  completion(distance->unit, kilometres ? distance->value * 1000 : distance->value);
                              });
}

void GDistanceStats::calculateBetween(const std::shared_ptr<CLLocation>& from, const std::shared_ptr<CLLocation>& to,
                                      std::function<void()> completion) {
    // An unlocated point ends the call with no request and no completion. The callback below holds
    // only the completion, not this object, so it does not depend on the object still existing
    // when the reply comes.
    if (!located(from) || !located(to)) return;
    calculateDistance(from, to, [completion = std::move(completion)](std::string, double) {
        if (completion) completion();
    });
}

void GDistanceStats::calculateInitialDistance(std::function<void()> completion) {
    calculateBetween(firstLoc_, currLoc_, std::move(completion));
}

void GDistanceStats::calculateContiguousDistance(std::function<void()> completion) {
    calculateBetween(prevLoc_, currLoc_, std::move(completion));
}

void GDistanceStats::calculateLastDistance(std::function<void()> completion) {
    calculateBetween(currLoc_, lastLoc_, std::move(completion));
}
