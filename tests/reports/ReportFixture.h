/*
 * Fills a store with the data report tests run on and builds queries over it. Records go in
 * through the store's own tables, and expenses and relations refer to their trip by id. A trip,
 * vehicle or merchant must therefore be inserted before it is linked, which is why their helpers
 * return what insert gave back. addTwoMonthLog combines the helpers into a small log whose dates,
 * distances and amounts the tests count on, so changing it changes their expected values.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/SystemLog.h"
#include "reports/ReportQuery.h"
#include "store/ZVDateTimeUtils.h"
#include "store/tables/ExpenseDataTable.h"
#include "store/tables/MerchantDataTable.h"
#include "store/tables/PlaceDataTable.h"
#include "store/tables/TripDataTable.h"
#include "store/tables/TripMerchantRelationTable.h"
#include "store/tables/TripVehicleRelationTable.h"
#include "store/tables/VehicleDataTable.h"
#include "tests/store/StoreFixture.h"

// A store opened as at start-up, in New York, on 15 March 2024, with helpers
// that store trips and what they refer to.
class ReportTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Log lines stay off stderr while a test runs. TearDown switches the echo on again
        // whatever it was before, and does so before the store is taken down.
        SystemLog::setEchoToStderr(false);
    }
    void TearDown() override {
        SystemLog::setEchoToStderr(true);
        StoreTest::TearDown();
    }

    // A moment on the device's wall clock.
    static NSDate localTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
        return ZVDateTimeUtils::dateWithYear(year, month, day, hour, minute, second);
    }
    // Amounts come as text, so no binary rounding of a double gets into them. The result is
    // dereferenced unchecked: the text must be a valid number.
    static Decimal dec(const char* text) { return *Decimal::fromString(text); }

    // One text serves as both name and address, and the coordinates are fixed, so places differ by
    // their text alone. An address used before is inserted again, not looked up.
    static std::string addPlace(const std::string& address) {
        auto place = std::make_shared<PlaceData>();
        place->name_ = address;
        place->address_ = address;
        place->latitude_ = dec("40.7");
        place->longitude_ = dec("-74.0");
        return PlaceDataTable().insert(place)->p_id_;
    }
    static std::shared_ptr<VehicleData> addVehicle(const std::string& name) {
        auto vehicle = std::make_shared<VehicleData>();
        vehicle->name_ = name;
        return VehicleDataTable().insert(vehicle);
    }
    static std::shared_ptr<MerchantData> addMerchant(const std::string& name) {
        auto merchant = std::make_shared<MerchantData>();
        merchant->name_ = name;
        return MerchantDataTable().insert(merchant);
    }

    // A completed trip; origin and destination are stored when given.
    static std::shared_ptr<TripData> addTrip(NSDate start, const std::string& type, const char* meters,
                                             const std::string& from = "", const std::string& to = "") {
        auto trip = std::make_shared<TripData>();
        trip->tripName_ = "Visit";
        trip->trip_type_ = "ManualTrip";
        trip->statusType_ = "Completed";
        // The mileage type, such as Business, goes here and decides the rate; trip_type_ is the
        // same for each trip made here.
        trip->mileageRate_ = type;
        trip->startDate_ = start;
        // Half an hour of elapsed time, so a trip that starts at 23:30 ends at midnight, on the
        // next day.
        trip->endDate_ = start.dateByAddingTimeInterval(1800);
        // Distances are stored in metres: "16093.44" is 10 miles of 1609.344 metres.
        trip->meters_ = dec(meters);
        if (!from.empty()) trip->origin_id_ = addPlace(from);
        if (!to.empty()) trip->dest_id_ = addPlace(to);
        return TripDataTable().insert(trip);
    }
    static void addExpense(const TripData& trip, NSDate date, const std::string& category, const char* amount) {
        auto expense = std::make_shared<ExpenseData>();
        expense->trip_id_ = trip.t_id_;
        expense->date_ = date;
        expense->categoryName_ = category;
        expense->iconIndex_ = 1;
        expense->amount_ = dec(amount);
        ExpenseDataTable().insert(expense);
    }
    static void link(const TripData& trip, const VehicleData& vehicle) {
        // The braces fill the relation by position, trip id first.
        TripVehicleRelationTable().insert(std::make_shared<TripVehicleRelation>(TripVehicleRelation{trip.t_id_, vehicle.v_id_}));
    }
    static void link(const TripData& trip, const MerchantData& merchant) {
        TripMerchantRelationTable().insert(
            std::make_shared<TripMerchantRelation>(TripMerchantRelation{trip.t_id_, merchant.m_id_}));
    }

    // A query over whole days with the given options (vehicle, merchants).
    static std::shared_ptr<ReportQuery> query(NSDate from, NSDate to, const std::string& type, const std::string& format,
                                              bool vehicle = false, bool merchants = false) {
        auto q = std::make_shared<ReportQuery>();
        q->fromDate_ = from;
        q->toDate_ = to;
        q->emp_name_ = "Pat Lee";
        q->mileType_ = type;
        q->fileType_ = format;
        // Options are found by position, 0 for the vehicle and 1 for the merchants, so
        // defaultOptions must give at least these two in this order. Both flags are written, so
        // nothing rests on their defaults.
        q->reportOptionsArr_ = ReportQuery::defaultOptions();
        q->reportOptionsArr_[0]->isSelected_ = vehicle;
        q->reportOptionsArr_[1]->isSelected_ = merchants;
        return q;
    }

    // Four trips over February and March 2024, after the last stored rate card,
    // so every deduction comes from the built-in card (Business 0.56, Medical
    // 0.16, Charity 0.14). Stored in date order.
    void addTwoMonthLog() {
        auto civic = addVehicle("Civic");
        auto van = addVehicle("Van");
        auto acme = addMerchant("Acme");
        auto bolt = addMerchant("Bolt");

        // 10 miles, so 10 x 0.56 = 5.60. Two merchants and two expenses make this the trip with
        // several of each.
        auto first = addTrip(localTime(2024, 2, 5, 9), "Business", "16093.44", "12 Main St, Springfield",
                             "400 Oak Ave, Shelbyville");
        link(*first, *civic);
        link(*first, *acme);
        link(*first, *bolt);
        addExpense(*first, localTime(2024, 2, 5, 10), "Parking", "12.5");
        addExpense(*first, localTime(2024, 2, 5, 18), "Tolls", "3.25");

        // 5 miles, so 5 x 0.16 = 0.80. It has no vehicle, merchant or expense, so reports also
        // meet a trip without them.
        addTrip(localTime(2024, 2, 20, 17, 30), "Medical", "8046.72", "City Clinic", "Home");

        // 15 miles, so 15 x 0.56 = 8.40. It shares a merchant with the first trip but uses the
        // other vehicle.
        auto third = addTrip(localTime(2024, 3, 2, 8, 15), "Business", "24140.16", "Home", "Harbor Depot");
        link(*third, *van);
        link(*third, *acme);
        addExpense(*third, localTime(2024, 3, 2, 12), "Fuel", "40");

        // The day the clocks go forward.
        addTrip(localTime(2024, 3, 10, 13), "Charity", "3218.688", "Home", "Food Bank");
    }
};
