#pragma once
#include <memory>

#include "platform/cloud/FIRAnalytics.h"
#include "store/AppSettingManager.h"
#include "store/TripDataEx.h"
#include "store/repository/TripDataDBInterface.h"
#include "tests/support/ScreenKit.h"
#include "trips/screen/MainView.h"
#include "trips/screen/NoTripMainView.h"
#include "trips/screen/TripViewCtrl.h"

// The trip tab as the user finds it: the trip screen at the root of the
// window's navigation stack, loaded and shown.
class TripScreenTest : public ScreenTest {
protected:
    // Shows the trip screen; what the store holds then is what it loads.
    std::shared_ptr<TripViewCtrl> showTripScreen() {
        auto screen = std::make_shared<TripViewCtrl>();
        nav()->setViewControllers({screen}, false);
        screen::settle();
        return screen;
    }
    // A stored hand-made trip of `miles` miles on `start`.
    static std::shared_ptr<TripDataEx> storeTrip(NSDate start, double miles, const std::string& type = "Business") {
        auto trip = std::make_shared<TripDataEx>();
        trip->tData_ = std::make_shared<TripData>();
        trip->tData_->trip_type_ = "ManualTrip";
        trip->tData_->statusType_ = "Completed";
        trip->tData_->mileageRate_ = type;
        trip->tData_->startDate_ = start;
        trip->tData_->endDate_ = start.dateByAddingTimeInterval(1800);
        trip->tData_->meters_ = Decimal::fromDouble(miles * 1609.344);
        TripDataDBInterface().save(trip);
        return trip;
    }
};
