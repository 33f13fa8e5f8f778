#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "account/profile/UserProfileData.h"
#include "platform/cloud/FIRAnalytics.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/location/Arc4Random.h"
#include "platform/location/GreatCircle.h"
#include "platform/location/LocationService.h"
#include "platform/location/SyntheticFixSource.h"
#include "platform/location/UIBackgroundTasks.h"
#include "platform/maps/CLGeocoder.h"
#include "platform/maps/FakeGeocoder.h"
#include "store/repository/TripDataDBInterface.h"
#include "tests/store/StoreFixture.h"
#include "tests/tracking/detection/FakeTripScreen.h"
#include "tests/tracking/detection/TrackingServicesReset.h"
#include "tracking/detection/AppTimer.h"
#include "tracking/detection/AutoDetector.h"
#include "tracking/location/BackgroundTaskManager.h"
#include "tracking/location/LocationTracker.h"
#include "tracking/location/TrackingNotifications.h"
#include "tracking/location/TrackingParameters.h"
#include "tracking/recording/TripController.h"
#include "tracking/recording/TripUpdater.h"

// Tracking on a fresh simulated device, over the application's store, with a
// stand-in for the trip screen.
class DetectionTest : public StoreTest {
protected:
    // A drive along one road east of home: fixes at chosen instants, each a given
    // number of metres on from the one before.
    class Drive {
    public:
        static constexpr CLLocationCoordinate2D kHome{45.2735, 13.7142};

        // A fix `meters` on, `seconds` after the test's start. Each step measures
        // at most `meters`, so a step on a threshold never lands above it.
        Drive& at(double seconds, double meters = 0) {
            CLLocationCoordinate2D next = meters > 0 ? GreatCircle::destination(here_, 90, meters) : here_;
            for (double m = meters, over; meters > 0 && (over = GreatCircle::distance(here_, next) - meters) > 0;) {
                m -= over + 1e-12;
                next = GreatCircle::destination(here_, 90, m);
            }
            here_ = next;
            meters_ += meters;
            fixes_.push_back(
                SyntheticFixSource::fix(here_, 5, NSDate::dateWithTimeIntervalSince1970(kStartTime + seconds)));
            return *this;
        }
        // One fix for each of the checks that come every `period` seconds from
        // `first`, moving that check's window: it falls just before the pull
        // 10 s ahead of the check, well inside the window.
        Drive& windows(double first, double period, const std::vector<double>& meters) {
            for (std::size_t k = 0; k < meters.size(); ++k)
                if (meters[k] > 0) at(first + period * k - 10.5, meters[k]);
            return *this;
        }
        // Hands the fixes to the simulated device, each at its own instant.
        void play() const {
            LocationService::shared().setSource(SyntheticFixSource::withFixes(fixes_), ReplayTime::AsRecorded);
        }
        CLLocationCoordinate2D here() const { return here_; }
        double meters() const { return meters_; }

    private:
        CLLocationCoordinate2D here_ = kHome;
        double meters_ = 0;
        std::vector<CLLocation> fixes_;
    };

    void SetUp() override {
        StoreTest::SetUp();
        resetShared();
        completeNotices_ = 0;
        LocationService::shared().setSignificantChangeRule(-1, 0);
        screen_ = std::make_shared<FakeTripScreen>();
        NSNotificationCenter::defaultCenter().addObserver(screen_, kCompleteTripNotification,
                                                          [this](const NSNotification&) { ++completeNotices_; });
    }
    void TearDown() override {
        resetShared();
        screen_.reset();
        StoreTest::TearDown();
    }
    // Each row of a table of cases starts on a fresh device and store.
    void freshCase() {
        TearDown();
        SetUp();
    }
    static void resetShared() { resetTrackingServices(); }

    // The detector as the trip screen sets it up, reporting to the stand-in screen.
    std::shared_ptr<AutoDetector> makeDetector() {
        auto detector = AutoDetector::initWith(LocationTracker::create());
        detector->setTripController(TripController::create());
        detector->setTripDataDBInterface(std::make_shared<TripDataDBInterface>());
        detector->setDelegate_(screen_);
        return detector;
    }
    // Watching from the start, then a 500-m dash that starts a trip at the
    // start check at 40 s; its first stop check runs there and then, and is slow.
    static constexpr double kTripStart = 40;
    static Drive tripStarted() {
        Drive drive;
        drive.at(5).at(kTripStart - 10.5, 500);
        return drive;
    }

    static NSDate at(double seconds) { return NSDate::dateWithTimeIntervalSince1970(kStartTime + seconds); }
    static double secondsOf(const OptDate& date) { return date ? date->timeIntervalSince1970() - kStartTime : -1e9; }
    static void advanceTo(double seconds) { RunLoop::main().advance(at(seconds).timeIntervalSinceNow()); }
    // A geocoder that answers every request after `latency` seconds.
    static void slowGeocoder(double latency) {
        auto geocoder = std::make_shared<FakeGeocoder>();
        geocoder->latency = latency;
        CLGeocoder::setBackend(geocoder);
    }
    static TripDataExList storedTrips() { return std::make_shared<TripDataDBInterface>()->getAll(); }
    static int tripsInProgress() {
        int n = 0;
        for (const auto& trip : storedTrips()) n += trip->tData_->statusType_ == "Inprogress";
        return n;
    }
    static int eventCount(const std::string& name) {
        int n = 0;
        for (const auto& event : FIRAnalytics::loggedEventNames()) n += event == name;
        return n;
    }
    // Metres east of home of a stored place.
    static double metersFromHome(const std::shared_ptr<PlaceData>& place) {
        if (!place || !place->latitude_ || !place->longitude_) return -1;
        return GreatCircle::distance(Drive::kHome, {place->latitude_->doubleValue(), place->longitude_->doubleValue()});
    }

    std::shared_ptr<FakeTripScreen> screen_;
    int completeNotices_ = 0;
};
