/*
 * Gives location tests a clean device and a way to record what a location manager reports. A test
 * builds fixes with east() and fixAt(), hands them to the shared LocationService through replay(),
 * and lets virtual time pass with advance(). Reports then land in the RecordingDelegate that
 * listeningManager() attached, stamped in seconds since kStartTime. That is the scale at() and
 * fixAt() take too, so input and output times compare directly.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/location/Arc4Random.h"
#include "platform/location/CLLocationManager.h"
#include "platform/location/GreatCircle.h"
#include "platform/location/LocationService.h"
#include "platform/location/SyntheticFixSource.h"
#include "platform/location/UIBackgroundTasks.h"
#include "tests/support/TestEnvironment.h"

// A fresh simulated device for each case, on the fixture's virtual clock.
class LocationTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        // The random generator is global, so one that an earlier case installed is dropped here
        // before this case draws from it.
        Arc4Random::reset();
    }
    void TearDown() override {
        // The service is one object for the whole process, so its state is cleared here, before
        // the base fixture is torn down; otherwise the next case would inherit it.
        LocationService::shared().reset();
        DrivloTest::TearDown();
    }

    LocationService& service = LocationService::shared();

    static NSDate at(double seconds) { return NSDate::dateWithTimeIntervalSince1970(kStartTime + seconds); }
    static double sinceStart(NSDate date) { return date.timeIntervalSince1970() - kStartTime; }
    static void advance(double seconds) { RunLoop::main().advance(seconds); }
    // These fixes from now on, each at its own timestamp.
    void replay(std::vector<CLLocation> fixes) {
        service.setSource(SyntheticFixSource::withFixes(std::move(fixes)), ReplayTime::AsRecorded);
    }

    static constexpr CLLocationCoordinate2D kOrigin{45.27, 13.71};
    // A point `meters` east of the origin.
    static CLLocationCoordinate2D east(double meters) { return GreatCircle::destination(kOrigin, 90, meters); }
    static CLLocation fixAt(double seconds, CLLocationCoordinate2D where = kOrigin, double accuracy = 5) {
        return SyntheticFixSource::fix(where, accuracy, at(seconds));
    }

    // Remembers every report, with the instant it came.
    struct RecordingDelegate : CLLocationManagerDelegate {
        struct Batch {
            double when = 0;  // seconds since the fixture's start
            std::vector<std::shared_ptr<CLLocation>> fixes;
        };
        std::vector<Batch> batches;
        std::vector<std::shared_ptr<NSError>> errors;
        std::vector<CLAuthorizationStatus> statuses;

        void didUpdateLocations(const std::shared_ptr<CLLocationManager>&,
                                const std::vector<std::shared_ptr<CLLocation>>& locations) override {
            // Takes the clock at delivery, not the fix's own timestamp: a fix made for second 10
            // but delivered at second 12 gives when = 12.
            batches.push_back({sinceStart(NSDate::date()), locations});
        }
        void didFailWithError(const std::shared_ptr<CLLocationManager>&,
                              const std::shared_ptr<NSError>& error) override {
            errors.push_back(error);
        }
        void didChangeAuthorizationStatus(const std::shared_ptr<CLLocationManager>&,
                                          CLAuthorizationStatus status) override {
            statuses.push_back(status);
        }
        // The instants of the deliveries.
        std::vector<double> times() const {
            std::vector<double> t;
            for (const auto& batch : batches) t.push_back(batch.when);
            return t;
        }
    };

    // A manager that reports to a new recorder.
    std::pair<std::shared_ptr<CLLocationManager>, std::shared_ptr<RecordingDelegate>> listeningManager() {
        auto manager = std::make_shared<CLLocationManager>();
        auto recorder = std::make_shared<RecordingDelegate>();
        manager->setDelegate(recorder);
        // Both are handed back so that the test holds the recorder and can read its batches after
        // the manager has reported.
        return {manager, recorder};
    }
};
