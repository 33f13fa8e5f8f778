#include "platform/maps/CLGeocoder.h"

#include <mutex>

#include "platform/location/CLLocationManagerDelegate.h"
#include "platform/maps/MainThreadCompletion.h"
#include "platform/maps/OfflineGeocoder.h"
#include "platform/maps/PlaceSearch.h"

namespace {

std::mutex backendMutex;
std::shared_ptr<GeocoderBackend>& installedBackend() {
    static std::shared_ptr<GeocoderBackend> backend = std::make_shared<OfflineGeocoder>();
    return backend;
}

using Placemarks = std::vector<std::shared_ptr<CLPlacemark>>;
using Request = MainThreadCompletion<Placemarks, std::shared_ptr<NSError>>;

// The caller's completion behind the once-only guard, with the two rules every
// answer follows: a timeout is a network error, and silence is no result.
std::shared_ptr<Request> makeRequest(CLGeocodeCompletionHandler completion) {
    auto request = std::make_shared<Request>([completion = std::move(completion)](Placemarks placemarks,
                                                                                  std::shared_ptr<NSError> error) {
        if (placemarks.empty() && !error)
            error = NSError::errorWithDomain(kCLErrorDomain, kCLErrorGeocodeFoundNoResult, "No result was found.");
        if (completion) completion(std::move(placemarks), std::move(error));
    });
    request->startTimeout(CLGeocoder::kRequestTimeout, {},
                          NSError::errorWithDomain(kCLErrorDomain, kCLErrorNetwork, "The geocoder did not answer in time."));
    return request;
}

}  // namespace

void CLGeocoder::reverseGeocodeLocation(const std::shared_ptr<CLLocation>& location,
                                        CLGeocodeCompletionHandler completion) {
    dispatch_async_main([location, completion = std::move(completion)]() mutable {
        auto request = makeRequest(std::move(completion));
        if (!location) {
            request->finish({}, NSError::errorWithDomain(kCLErrorDomain, kCLErrorGeocodeFoundNoResult,
                                                         "No location was given."));
            return;
        }
        backend()->reverseGeocodeLocation(location, request->answerFromAnyThread());
    });
}

void CLGeocoder::geocodeAddressString(const std::string& address, CLGeocodeCompletionHandler completion) {
    dispatch_async_main([address, completion = std::move(completion)]() mutable {
        auto request = makeRequest(std::move(completion));
        // A place the search found is known to the same map service.
        if (auto coordinate = PlaceSearch::coordinateOfFoundPlace(address)) {
            auto placemark = std::make_shared<CLPlacemark>();
            placemark->location = std::make_shared<CLLocation>(coordinate->latitude, coordinate->longitude);
            placemark->name = address;
            request->finish({placemark}, nullptr);
            return;
        }
        backend()->geocodeAddressString(address, request->answerFromAnyThread());
    });
}

std::shared_ptr<GeocoderBackend> CLGeocoder::backend() {
    std::lock_guard lock(backendMutex);
    return installedBackend();
}

void CLGeocoder::setBackend(std::shared_ptr<GeocoderBackend> backend) {
    std::lock_guard lock(backendMutex);
    installedBackend() = backend ? std::move(backend) : std::make_shared<OfflineGeocoder>();
}

void CLGeocoder::resetBackend() { setBackend(nullptr); }
