#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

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
#include "platform/maps/RoadMapSource.h"
#include "platform/ui/ApplicationDriver.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UITabBarController.h"
#include "store/AppCentral.h"
#include "store/TripDataEx.h"
#include "store/ZVDateTimeUtils.h"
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
        // Without map data of its own configured, the maps show the screen tests' places.
        if (!RoadMapSource::shared()) ScreenMaps::install();
        screen::settle();
        return *app_;
    }
    // A user who signed up on an earlier launch.
    static void signedUpUser() {
        FIRAuth::auth().createUserWithEmail("driver@drivlo.example", "Mileage-2024", [](auto, auto) {});
        RunLoop::main().runUntilIdle();
        ASSERT_NE(FIRAuth::auth().currentUser(), nullptr);
    }
    // A finished manual business trip of half an hour from `start`, between
    // the places given (none by default).
    static void storeTrip(NSDate start, const char* name, const char* meters,
                          std::shared_ptr<PlaceData> origin = nullptr, std::shared_ptr<PlaceData> destination = nullptr) {
        auto trip = std::make_shared<TripDataEx>();
        trip->tData_ = std::make_shared<TripData>();
        trip->tData_->tripName_ = name;
        trip->tData_->mileageRate_ = "Business";
        trip->tData_->trip_type_ = "ManualTrip";
        trip->tData_->statusType_ = "Completed";
        trip->tData_->startDate_ = start;
        trip->tData_->endDate_ = start.dateByAddingTimeInterval(1800);
        trip->tData_->meters_ = Decimal::fromString(meters);
        trip->originPlaceData_ = std::move(origin);
        trip->destinationPlaceData_ = std::move(destination);
        ASSERT_TRUE(std::make_shared<TripDataDBInterface>()->save(trip));
    }
    // A signed-in user's application on 15 March 2024 at noon, with three
    // trips of this month ("Client visit", "Supplies", "Bank").
    void launchWithMarchTrips() {
        signedUpUser();
        clock().set(ZVDateTimeUtils::dateWithYear(2024, 3, 15, 12, 0, 0).timeIntervalSince1970());
        launch();
        ASSERT_NE(tabs(), nullptr);
        for (auto [day, name, meters] : {std::tuple{14, "Client visit", "16093.44"}, std::tuple{12, "Supplies", "8046.72"},
                                         std::tuple{4, "Bank", "3218.688"}})
            storeTrip(ZVDateTimeUtils::dateWithYear(2024, 3, day, 9, 0, 0), name, meters);
    }
    std::shared_ptr<UITabBarController> tabs() const { return app_->rootController()->tabBarController(); }

    std::shared_ptr<DrivloAppDelegate> app_;
};
