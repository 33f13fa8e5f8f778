/*
 * Gives the recording tests a fresh store, reset shared objects and a geocoder with scripted
 * places, so that results don't depend on a network or a real position. Notifications are logged
 * as they are posted, while notices are found by polling the notification center; both end in one
 * list, read through events(). Geocoder answers arrive through the run loop, so a test has to run
 * it after a call before it checks the outcome.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "account/profile/UserProfileData.h"
#include "platform/data/NSFetchRequest.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/location/GreatCircle.h"
#include "platform/location/LocationService.h"
#include "platform/maps/CLGeocoder.h"
#include "platform/maps/FakeGeocoder.h"
#include "platform/notify/UNUserNotificationCenter.h"
#include "store/AppSettingManager.h"
#include "store/repository/TripDataDBInterface.h"
#include "store/tables/VehicleDataTable.h"
#include "tests/store/StoreFixture.h"
#include "tracking/location/TrackingNotifications.h"
#include "tracking/location/TrackingParameters.h"
#include "tracking/recording/TripController.h"
#include "tracking/recording/TripUpdater.h"

// A store opened as at start-up, nobody signed in, a scripted geocoder that
// knows "Home" and "Office" 5 km apart, and a log of the trip notifications
// and "trip completed" notices in the order they happen.
class RecordingTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        SystemLog::setEchoToStderr(false);
        // The shared objects outlive a single test, so they are reset before it as well as after
        // it.
        resetShared();
        events_.clear();
        // This goes back to 0 together with the log; a count left from an earlier case would hide
        // as many new notices.
        noticesLogged_ = 0;
        geocoder_ = std::make_shared<FakeGeocoder>();
        CLGeocoder::setBackend(geocoder_);
        knows(kHome, "Home", "Elm St", "Springfield");
        knows(kOffice, "Office", "Main St", "Springfield");
        // A single observer serves the three trip names; other notifications that reach it stay
        // out of the log.
        NSNotificationCenter::defaultCenter().addObserver(owner_, "", [this](const NSNotification& n) {
            for (const auto* name : {&kNewTripNotification, &kUpdateTripNotification, &kCompleteTripNotification})
                if (n.name == *name) {
                    // Notices that came before this notification are logged first; otherwise they
                    // would appear behind it and the order in the log would be wrong.
                    logNewNotices();
                    events_.push_back(n.name);
                }
        });
    }
    void TearDown() override {
        resetShared();
        SystemLog::setEchoToStderr(true);
        StoreTest::TearDown();
    }
    static void resetShared() {
        UserProfileData::resetInstance();
        TrackingParameters::resetInstance();
        TripUpdater::resetShared();
        LocationService::shared().reset();
    }

    static constexpr CLLocationCoordinate2D kHome{45.2735, 13.7142};
    static inline const CLLocationCoordinate2D kOffice = GreatCircle::destination(kHome, 90, 5000);

    void knows(CLLocationCoordinate2D where, const std::string& name, const std::string& street,
               const std::string& town) {
        auto placemark = std::make_shared<CLPlacemark>();
        placemark->name = name;
        placemark->thoroughfare = street;
        placemark->locality = town;
        geocoder_->add({where, 50, placemark});
    }

    // A point at `where`, dated `secondsAgo` before now.
    static std::shared_ptr<ZVLocation> point(CLLocationCoordinate2D where, double secondsAgo = 0) {
        auto location = std::make_shared<ZVLocation>();
        location->latitude_ = where.latitude;
        location->longitude_ = where.longitude;
        location->date_ = NSDate::date().dateByAddingTimeInterval(-secondsAgo);
        return location;
    }

    static std::shared_ptr<VehicleData> defaultVehicle(int odometer) {
        auto vehicle = std::make_shared<VehicleData>();
        vehicle->name_ = "Car";
        vehicle->odometer_ = Decimal(odometer);
        // The id is taken from the record that insert returns, since the default vehicle is set by
        // v_id_.
        vehicle = VehicleDataTable().insert(vehicle);
        AppSettingManager::setDefaultVehicle(vehicle->v_id_);
        return vehicle;
    }

    // A trip created at home and named, as the detector gets it.
    std::shared_ptr<TripDataEx> recordedTrip(const std::shared_ptr<TripController>& controller) {
        std::shared_ptr<TripDataEx> trip;
        // The callback writes to a local variable by reference, so the loop has to run before this
        // method returns. The result stays null if the trip is never handed over.
        controller->createTrip(point(kHome, 120), [&trip](const auto& t) { trip = t; });
        RunLoop::main().runUntilIdle();
        // Drops the notifications of the creation, so that a test sees just those of its own
        // steps.
        events_.clear();
        return trip;
    }

    // Reads the trip again by its id, so that checks see what was saved and not the object in
    // memory. The result is null once the trip is deleted.
    std::shared_ptr<TripDataEx> stored(const std::shared_ptr<TripDataEx>& trip) {
        return repo_->get(trip->tData_->t_id_);
    }

    std::size_t rowsOf(const char* entity) {
        NSFetchRequest request;
        request.entityName = entity;
        // A failed count gives 999, so that it can't pass for the 0 or 2 rows a test expects.
        return context()->countForFetchRequest(request).value_or(999);
    }

    // Bodies of the "trip completed" notices, pending or shown.
    static std::vector<std::string> notices() {
        auto& center = UNUserNotificationCenter::currentNotificationCenter();
        std::vector<std::string> bodies;
        for (const auto& n : center.deliveredNotifications()) bodies.push_back(n->request->content().body);
        for (const auto& r : center.pendingNotificationRequests()) bodies.push_back(r->content().body);
        return bodies;
    }
    // The event log with the notices shown since the last look.
    const std::vector<std::string>& events() {
        logNewNotices();
        return events_;
    }
    void logNewNotices() {
        // Delivered and pending notices are counted together, so one that moves from pending to
        // delivered is not logged twice. The count works as long as the total doesn't shrink
        // between two looks.
        auto bodies = notices();
        for (; noticesLogged_ < bodies.size(); ++noticesLogged_) events_.push_back("notice");
    }

    std::shared_ptr<FakeGeocoder> geocoder_;
    std::shared_ptr<TripDataDBInterface> repo_ = std::make_shared<TripDataDBInterface>();
    std::vector<std::string> events_;

private:
    std::shared_ptr<int> owner_ = std::make_shared<int>(0);
    std::size_t noticesLogged_ = 0;
};
