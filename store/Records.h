/*
 * Builds one distinct type per stored entity from a single template whose argument is the address
 * of a name constant. The constants come first, and the aliases at the end bind each of them to
 * RecordClass. Code that names an alias gets the entity's name and a ready fetch request from it,
 * with no object to create and no shared state. A new entity needs both a constant and an alias.
 */
#pragma once
#include "platform/data/NSFetchRequest.h"

// One record class per entity of "Dorod". A record's attributes are read and
// written through NSManagedObject by name; the class itself only names its
// entity and makes a fetch request for it.
template <const char* Entity>
struct RecordClass {
    // Points at the same characters as the template argument, so it stays valid for the whole run
    // and can be used in constant expressions.
    static constexpr const char* entityName = Entity;
    // Makes a new request at each call and returns it by value, so a predicate or sort that one
    // caller sets does not carry over to the next caller.
    static NSFetchRequest fetchRequest() {
        NSFetchRequest request;
        request.entityName = Entity;
        return request;
    }
};

namespace record_names {
// These are named arrays because a string literal cannot be a template argument for a pointer.
// Being inline, each has one address across all source files, so an alias means the same type
// everywhere; with a separate copy per source file, the types would differ. The namespace lets a
// constant and its alias share a name.
inline constexpr char TripDataRecord[] = "TripDataRecord";
inline constexpr char TripRouteRecord[] = "TripRouteRecord";
inline constexpr char PlaceDataRecord[] = "PlaceDataRecord";
inline constexpr char ExpenseDataRecord[] = "ExpenseDataRecord";
inline constexpr char ExpenseCategoryRecord[] = "ExpenseCategoryRecord";
inline constexpr char VehicleDataRecord[] = "VehicleDataRecord";
inline constexpr char MerchantDataRecord[] = "MerchantDataRecord";
inline constexpr char MileageRateRecord[] = "MileageRateRecord";
inline constexpr char MileageRatePurposeRecord[] = "MileageRatePurposeRecord";
inline constexpr char FavoriteAddressRecord[] = "FavoriteAddressRecord";
inline constexpr char TripVehicleRelationRecord[] = "TripVehicleRelationRecord";
inline constexpr char TripMerchantRelationRecord[] = "TripMerchantRelationRecord";
inline constexpr char AutoTrackingRecord[] = "AutoTrackingRecord";
inline constexpr char LiveTripRecord[] = "LiveTripRecord";
inline constexpr char LocationCategoryRecord[] = "LocationCategoryRecord";
inline constexpr char TripExpenseRelationRecord[] = "TripExpenseRelationRecord";
inline constexpr char TripMileageRateRelationRecord[] = "TripMileageRateRelationRecord";
// Only the quoted text reaches a fetch request. A misspelt text still compiles, and the mistake
// shows only when the request runs.
inline constexpr char ExpCatRelationRecord[] = "ExpCatRelationRecord";
}  // namespace record_names

using TripDataRecord = RecordClass<record_names::TripDataRecord>;
using TripRouteRecord = RecordClass<record_names::TripRouteRecord>;
using PlaceDataRecord = RecordClass<record_names::PlaceDataRecord>;
using ExpenseDataRecord = RecordClass<record_names::ExpenseDataRecord>;
using ExpenseCategoryRecord = RecordClass<record_names::ExpenseCategoryRecord>;
using VehicleDataRecord = RecordClass<record_names::VehicleDataRecord>;
using MerchantDataRecord = RecordClass<record_names::MerchantDataRecord>;
using MileageRateRecord = RecordClass<record_names::MileageRateRecord>;
using MileageRatePurposeRecord = RecordClass<record_names::MileageRatePurposeRecord>;
using FavoriteAddressRecord = RecordClass<record_names::FavoriteAddressRecord>;
using TripVehicleRelationRecord = RecordClass<record_names::TripVehicleRelationRecord>;
using TripMerchantRelationRecord = RecordClass<record_names::TripMerchantRelationRecord>;
using AutoTrackingRecord = RecordClass<record_names::AutoTrackingRecord>;
using LiveTripRecord = RecordClass<record_names::LiveTripRecord>;
using LocationCategoryRecord = RecordClass<record_names::LocationCategoryRecord>;
using TripExpenseRelationRecord = RecordClass<record_names::TripExpenseRelationRecord>;
using TripMileageRateRelationRecord = RecordClass<record_names::TripMileageRateRelationRecord>;
using ExpCatRelationRecord = RecordClass<record_names::ExpCatRelationRecord>;
