#pragma once
#include <memory>
#include <vector>

#include "platform/foundation/Decimal.h"
#include "store/AppCentral.h"
#include "store/repository/TripDataDBInterface.h"
#include "tracking/detection/AutoDetectorDelegate.h"
#include "tracking/detection/AutoTrackingCoreDelegate.h"
#include "tracking/recording/TripUpdater.h"

// Plays the trip screen for both trackers: takes a started trip as the
// recorded one, extends the recorded trip with every step as the screen does,
// and records what it was told.
class FakeTripScreen : public AutoDetectorDelegate, public AutoTrackingCoreDelegate {
public:
    struct Report {
        NSDate at;
        std::shared_ptr<ZVDistance> step;
        bool tripRecorded;  // whether a recorded trip existed to extend
    };
    std::vector<Report> reports;
    std::vector<NSDate> starts;
    std::vector<std::shared_ptr<ZVLocation>> completions;
    std::vector<double> initialDistances;
    std::vector<bool> trackingSwitches;
    // The last trip it extended or was given.
    std::shared_ptr<TripDataEx> trip;

    void did_start_tripDataEx(const std::shared_ptr<TripDataEx>& started,
                              std::function<void(bool)> completion) override {
        starts.push_back(NSDate::date());
        trip = started;
        AppCentral::instance().setAutoTrackedTrip(started);
        AppCentral::instance().setDefaultTripData(started);
        completion(true);
    }
    void did_complete_trip(const std::shared_ptr<ZVLocation>& end,
                           std::function<void(const std::shared_ptr<TripDataEx>&)> completion) override {
        completions.push_back(end);
        auto completed = AppCentral::instance().getAutoTrackedTrip();
        AppCentral::instance().setAutoTrackedTrip(nullptr);
        completion(completed);
    }
    void did_update_distance(const std::shared_ptr<ZVDistance>& step) override { extend(step); }
    void didUpdateDistance(const std::shared_ptr<ZVDistance>& step) override { extend(step); }
    void did_update_initial_distance(double meters) override { initialDistances.push_back(meters); }
    void didStartTracking(bool started) override { trackingSwitches.push_back(started); }
    void didUpdateCompletedTrip() override {}

private:
    void extend(const std::shared_ptr<ZVDistance>& step) {
        auto recorded = AppCentral::instance().getAutoTrackedTrip();
        reports.push_back({NSDate::date(), step, recorded != nullptr});
        if (!step || !recorded) return;
        trip = recorded;
        recorded->tData_->meters_ = Decimal::fromDouble(step->acc_distance_);
        recorded->tData_->endDate_ = step->date_;
        std::make_shared<TripDataDBInterface>()->updateLiveStep(recorded);  // as the trip screen writes a step
        TripUpdater::instance().updateTripRoute(step);
        TripUpdater::instance().writeToDB();
    }
};
