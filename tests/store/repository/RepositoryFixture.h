/*
 * Gives repository tests an open store with one repository on it, and helpers that build, store
 * and count what a trip is made of. The helpers newTrip, place and expense make objects in memory,
 * which reach the store when a test saves or updates a trip. By contrast, storedVehicle,
 * storedMerchant and storeRoute insert rows at once. Tests then read back through the repository
 * or count rows in the store's context. The base setup has to run first because all of this works
 * on the open store, and teardown goes the other way round.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "account/profile/UserProfileData.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/SystemLog.h"
#include "store/Records.h"
#include "store/TableSupport.h"
#include "store/ZVDateTimeUtils.h"
#include "store/repository/TripDataDBInterface.h"
#include "store/tables/MerchantDataTable.h"
#include "store/tables/TripRouteDataTable.h"
#include "store/tables/VehicleDataTable.h"
#include "tests/store/StoreFixture.h"

// A store opened as at start-up, nobody signed in, an empty cloud, and one repository.
class RepositoryTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        SystemLog::setEchoToStderr(false);
        // The profile is one shared instance, so it is reset here and again in teardown to keep
        // one test's state out of the next.
        UserProfileData::resetInstance();
        repo_ = std::make_shared<TripDataDBInterface>();
    }
    void TearDown() override {
        // The repository is let go before the base class tears down the store it works on.
        repo_.reset();
        UserProfileData::resetInstance();
        SystemLog::setEchoToStderr(true);
        StoreTest::TearDown();
    }

    // A moment on the device's wall clock (New York in every test case).
    static NSDate localTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
        return ZVDateTimeUtils::dateWithYear(year, month, day, hour, minute, second);
    }

    // The text must be a valid number, because the result is dereferenced unchecked. Passing text
    // rather than a double keeps a value such as 3218.688 exact.
    static Decimal dec(const char* text) { return *Decimal::fromString(text); }

    // A new aggregate holding a trip that starts at `start`.
    static std::shared_ptr<TripDataEx> newTrip(NSDate start, const std::string& name, const std::string& type = "Business") {
        auto trip = std::make_shared<TripData>();
        trip->tripName_ = name;
        trip->mileageRate_ = type;
        trip->trip_type_ = "ManualTrip";
        trip->statusType_ = "Completed";
        trip->startDate_ = start;
        // Half an hour long: a trip that starts at 23:59:59 ends on the next day.
        trip->endDate_ = start.dateByAddingTimeInterval(1800);
        trip->meters_ = dec("3218.688");
        auto tripDataEx = std::make_shared<TripDataEx>();
        tripDataEx->tData_ = trip;
        return tripDataEx;
    }

    // Saves a new trip and gives back its aggregate.
    std::shared_ptr<TripDataEx> savedTrip(NSDate start, const std::string& name, const std::string& type = "Business") {
        auto tripDataEx = newTrip(start, name, type);
        // Saving fills in the trip's identifier on this same object, so callers can read t_id_
        // from the aggregate they get back.
        repo_->save(tripDataEx);
        return tripDataEx;
    }

    static std::shared_ptr<PlaceData> place(const std::string& name, const char* latitude, const char* longitude) {
        auto p = std::make_shared<PlaceData>();
        p->name_ = name;
        // The address follows from the name: "Home" gives "Home Street", and an empty name still
        // gives " Street". No p_id_ is set, so the place is not yet tied to a row.
        p->address_ = name + " Street";
        p->latitude_ = dec(latitude);
        p->longitude_ = dec(longitude);
        return p;
    }

    static std::shared_ptr<VehicleData> storedVehicle(const std::string& name) {
        auto vehicle = std::make_shared<VehicleData>();
        vehicle->name_ = name;
        vehicle->odometer_ = Decimal(1000);
        return VehicleDataTable().insert(vehicle);
    }

    static std::shared_ptr<MerchantData> storedMerchant(const std::string& name) {
        auto merchant = std::make_shared<MerchantData>();
        merchant->name_ = name;
        return MerchantDataTable().insert(merchant);
    }

    static std::shared_ptr<ExpenseData> expense(const std::string& category, NSDate date, int amount,
                                                const std::string& receipt = "") {
        auto e = std::make_shared<ExpenseData>();
        e->categoryName_ = category;
        e->date_ = date;
        e->amount_ = Decimal(amount);
        e->imageReceiptName_ = receipt;
        return e;
    }

    // Stores route points of a trip at the given latitudes, one minute apart.
    static void storeRoute(const std::string& tripId, const std::vector<double>& latitudes, NSDate first) {
        auto route = std::make_shared<TripRouteData>();
        route->t_id_ = tripId;
        for (std::size_t i = 0; i < latitudes.size(); ++i) {
            auto location = std::make_shared<ZVLocation>();
            location->latitude_ = latitudes[i];
            location->longitude_ = -74.0;
            // Point i lies i minutes after the first: three points from 9:00 are dated 9:00, 9:01
            // and 9:02.
            location->date_ = first.dateByAddingTimeInterval(60.0 * double(i));
            route->locations_.push_back(location);
        }
        TripRouteDataTable().insert(route);
    }

    // A receipt photo as the expense editor stores it.
    static std::filesystem::path storeReceipt(const std::string& name) {
        auto folder = Container::documentDirectory() / "ImageReceipt";
        std::filesystem::create_directories(folder);
        // The stream closes at the end of the statement, so the file is complete when its path is
        // returned. The content is no real image, since the tests look only at whether the file
        // exists.
        std::ofstream(folder / name) << "png";
        return folder / name;
    }

    // Rows of an entity whose `key` holds `value` ("" for every row).
    std::size_t rowsOf(const char* entity, const std::string& key = "", const std::string& value = "") {
        NSFetchRequest request;
        request.entityName = entity;
        if (!key.empty()) request.predicate = textEquals(key, value);
        // A failed count turns into 999, so that it breaks an expectation instead of passing for
        // an empty table.
        return context()->countForFetchRequest(request).value_or(999);
    }

    static std::vector<std::string> namesOf(const TripDataExList& trips) {
        std::vector<std::string> names;
        for (const auto& trip : trips) names.push_back(trip && trip->tData_ ? trip->tData_->tripName_ : "<none>");
        return names;
    }

    std::shared_ptr<TripDataDBInterface> repo_;
};
