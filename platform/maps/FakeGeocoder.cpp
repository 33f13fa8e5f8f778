/*
 * Searches the scripted entries by distance or by exact name, then hands the match, or null, to
 * respond, which counts the request and delivers the answer at once or after the latency.
 */
#include "platform/maps/FakeGeocoder.h"

#include "platform/foundation/Dispatch.h"
#include "platform/location/GreatCircle.h"
#include "platform/maps/CLGeocoder.h"

void FakeGeocoder::reverseGeocodeLocation(const std::shared_ptr<CLLocation>& location,
                                          CLGeocodeCompletionHandler answer) {
    std::shared_ptr<CLPlacemark> nearest;
    double nearestDistance = 0;
    for (const auto& entry : entries_) {
        double distance = GreatCircle::distance(entry.coordinate, location->coordinate());
        // With matches at 90 and then 40 metres, both inside their radii, the second replaces the
        // first; at equal distances the earlier one stays.
        if (distance <= entry.radiusMeters && (!nearest || distance < nearestDistance)) {
            nearest = entry.placemark;
            nearestDistance = distance;
        }
    }
    respond(nearest, std::move(answer));
}

void FakeGeocoder::geocodeAddressString(const std::string& address, CLGeocodeCompletionHandler answer) {
    std::shared_ptr<CLPlacemark> found;
    // The search runs to the end, so among entries of the same name the last one added wins.
    for (const auto& entry : entries_)
        if (entry.placemark && entry.placemark->name == address) found = entry.placemark;
    respond(found, std::move(answer));
}

void FakeGeocoder::respond(std::shared_ptr<CLPlacemark> placemark, CLGeocodeCompletionHandler answer) {
    ++requestCount_;
    if (neverAnswers) return;
    // A scripted error outranks a match, and it is captured now, so setting another one later
    // leaves this reply as it was.
    auto reply = [placemark, error = error, answer = std::move(answer)] {
        if (error) answer({}, error);
        else if (placemark) answer({placemark}, nullptr);
        else answer({}, NSError::errorWithDomain(kCLErrorDomain, kCLErrorGeocodeFoundNoResult, "No result was found."));
    };
    if (latency > 0) dispatch_after_main(latency, std::move(reply));
    else reply();
}
