#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/maps/GeocoderBackend.h"

// A scripted geocoder for tests: places at known coordinates, a latency on the
// run-loop clock, a fixed error, or no answer at all. Install it with
// CLGeocoder::setBackend. Main thread only.
class FakeGeocoder : public GeocoderBackend {
public:
    struct Entry {
        CLLocationCoordinate2D coordinate;
        double radiusMeters = 100;
        std::shared_ptr<CLPlacemark> placemark;
    };

    // A reverse request answers with the nearest entry within its radius, else
    // with no result; a forward request with the entry whose name is the text.
    void add(Entry entry) { entries_.push_back(std::move(entry)); }

    double latency = 0;                // seconds before each answer
    std::shared_ptr<NSError> error;    // when set, every request fails with it
    bool neverAnswers = false;         // requests are taken and never answered

    int requestCount() const { return requestCount_; }

    void reverseGeocodeLocation(const std::shared_ptr<CLLocation>& location, CLGeocodeCompletionHandler answer) override;
    void geocodeAddressString(const std::string& address, CLGeocodeCompletionHandler answer) override;

private:
    void respond(std::shared_ptr<CLPlacemark> placemark, CLGeocodeCompletionHandler answer);

    std::vector<Entry> entries_;
    int requestCount_ = 0;
};
