#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/profile/UserProfileData.h"
#include "account/services/AppVersion.h"
#include "account/services/SignInManager.h"
#include "account/services/ZVFIRConfigCallbacks.h"
#include "app/launch/DrivloAppDelegate.h"
#include "app/launch/RootViewCtrl.h"
#include "platform/cloud/FIRAuth.h"
#include "platform/foundation/SystemLog.h"
#include "platform/graphics/Bundle.h"
#include "platform/location/LocationService.h"
#include "platform/ui/ApplicationDriver.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UITabBarController.h"
#include "store/AppCentral.h"
#include "store/TripDataEx.h"
#include "store/repository/TripDataDBInterface.h"
#include "tests/support/ScreenKit.h"
#include "tracking/detection/AppTimer.h"
#include "tracking/location/TrackingParameters.h"

// The application launched as the phone launches it, in a fresh container:
// nobody signed in unless a case signs a user up first.
class LaunchTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        resetProcess();
        SystemLog::setEchoToStderr(false);
        Bundle::setDrawsMissingImages(true);
    }
    void TearDown() override {
        screen::settle();
        resetProcess();
        app_.reset();
        SystemLog::setEchoToStderr(true);
        DrivloTest::TearDown();
    }
    // What a new process starts without.
    static void resetProcess() {
        AppCentral::resetInstance();
        LocationService::shared().reset();
        SignInManager::setHost(nullptr);
        AppTimer::resetShared();
        TrackingParameters::resetInstance();
        UserProfileData::resetInstance();
        FirebaseConstants::resetInstance();
        AppVersion::setShortVersionStringForTesting("");
    }

    DrivloAppDelegate& launch(const UserInfo& options = {}) {
        app_ = std::make_shared<DrivloAppDelegate>();
        UIApplication::sharedApplication().setDelegate(app_);
        ApplicationDriver::launch(options);
        screen::settle();
        return *app_;
    }
    // A user who signed up on an earlier launch.
    static void signedUpUser() {
        FIRAuth::auth().createUserWithEmail("driver@drivlo.example", "Mileage-2024", [](auto, auto) {});
        RunLoop::main().runUntilIdle();
        ASSERT_NE(FIRAuth::auth().currentUser(), nullptr);
    }
    // A finished manual business trip of half an hour from `start`.
    static void storeTrip(NSDate start, const char* name, const char* meters) {
        auto trip = std::make_shared<TripDataEx>();
        trip->tData_ = std::make_shared<TripData>();
        trip->tData_->tripName_ = name;
        trip->tData_->mileageRate_ = "Business";
        trip->tData_->trip_type_ = "ManualTrip";
        trip->tData_->statusType_ = "Completed";
        trip->tData_->startDate_ = start;
        trip->tData_->endDate_ = start.dateByAddingTimeInterval(1800);
        trip->tData_->meters_ = Decimal::fromString(meters);
        std::make_shared<TripDataDBInterface>()->save(trip);
    }
    std::shared_ptr<UITabBarController> tabs() const { return app_->rootController()->tabBarController(); }

    std::shared_ptr<DrivloAppDelegate> app_;
};
