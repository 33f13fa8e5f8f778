#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/location/GreatCircle.h"
#include "store/repository/TripDataDBInterface.h"
#include "tests/store/repository/RepositoryFixture.h"
#include "tracking/location/TrackingParameters.h"

// A point `east` and `north` metres from a fixed base.
inline CLLocationCoordinate2D spot(double east, double north = 0) {
    constexpr CLLocationCoordinate2D kBase{45.2735, 13.7142};
    return GreatCircle::destination(GreatCircle::destination(kBase, 90, east), 0, north);
}

// A store opened as at start-up, nobody signed in, and helpers that store
// earlier trips between places a few kilometres apart.
class ClassifierTest : public RepositoryTest {
protected:
    void SetUp() override {
        RepositoryTest::SetUp();
        TrackingParameters::resetInstance();
    }
    void TearDown() override {
        TrackingParameters::resetInstance();
        RepositoryTest::TearDown();
    }

    static std::shared_ptr<PlaceData> placeAt(std::optional<CLLocationCoordinate2D> where, const std::string& name) {
        if (!where) return nullptr;
        auto place = std::make_shared<PlaceData>();
        place->name_ = name;
        place->address_ = name + " Street";
        place->latitude_ = Decimal::fromDouble(where->latitude);
        place->longitude_ = Decimal::fromDouble(where->longitude);
        return place;
    }

    // Stores a completed trip that started `daysAgo` days before now; a
    // missing end is stored without that place.
    std::string storeTrip(std::optional<CLLocationCoordinate2D> from, std::optional<CLLocationCoordinate2D> to,
                          const std::string& type, const std::string& purpose, double daysAgo) {
        auto data = std::make_shared<TripData>();
        data->mileageRate_ = type;
        data->tripName_ = purpose;
        data->trip_type_ = "AutomaticTrip";
        data->statusType_ = "Completed";
        data->startDate_ = NSDate::date().dateByAddingTimeInterval(-daysAgo * 86400);
        data->endDate_ = data->startDate_->dateByAddingTimeInterval(900);
        data->meters_ = Decimal(5000);
        auto trip = std::make_shared<TripDataEx>();
        trip->tData_ = data;
        trip->originPlaceData_ = placeAt(from, "From");
        trip->destinationPlaceData_ = placeAt(to, "To");
        repo_->save(trip);
        return data->t_id_;
    }

    static std::shared_ptr<ZVLocation> point(CLLocationCoordinate2D where) {
        auto location = std::make_shared<ZVLocation>();
        location->latitude_ = where.latitude;
        location->longitude_ = where.longitude;
        location->date_ = NSDate::date();
        return location;
    }
};
