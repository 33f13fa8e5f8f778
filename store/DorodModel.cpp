/*
 * Builds the description of the "Dorod" store once and hands out the same constant object from
 * then on. Three steps fill it in a fixed order: makeModel declares the entities with their typed
 * columns, addIndexes adds lookup indexes, and addRelationships ties a trip to its two places. The
 * later steps find entities by name, so they depend on the first one. Entity and column names are
 * plain strings repeated between the steps, and a renamed one has to be changed in each place.
 */
#include "store/DorodModel.h"

namespace {
using T = NSAttributeType;

// Each entry is an entity name followed by pairs of column name and type. Spelling differs between
// entities and has to be used exactly: TripRouteRecord has "timestamp" but LiveTripRecord has
// "timeStamp", and the category name is "category_name" on an expense but "c_name" on a category.
// Coordinates are Decimal except in LocationCategoryRecord, where they are Double.
NSManagedObjectModel makeModel() {
    return NSManagedObjectModel{
        "Dorod",
        {
            {"TripDataRecord",
             {{"t_id", T::String}, {"trip_name", T::String}, {"trip_type", T::String},
              {"total_expense", T::Decimal}, {"start_date", T::Date}, {"end_date", T::Date},
              {"odometer_start", T::Decimal}, {"odometer_end", T::Decimal}, {"meters", T::Decimal},
              {"status_type", T::String}, {"mileage_rate_type", T::String}, {"origin_id", T::String},
              {"dest_id", T::String}, {"notes", T::String}}},
            {"TripRouteRecord",
             {{"tr_id", T::String}, {"t_id", T::String}, {"latitude", T::Decimal},
              {"longitude", T::Decimal}, {"timestamp", T::Date}}},
            {"PlaceDataRecord",
             {{"p_id", T::String}, {"name", T::String}, {"address", T::String},
              {"latitude", T::Decimal}, {"longitude", T::Decimal}}},
            {"ExpenseDataRecord",
             {{"e_id", T::String}, {"trip_id", T::String}, {"amount", T::Decimal},
              {"category_name", T::String}, {"icon_index", T::Integer}, {"date", T::Date},
              {"image_receipt_name", T::String}}},
            {"ExpenseCategoryRecord", {{"c_id", T::String}, {"c_name", T::String}, {"icon_index", T::Integer}}},
            {"VehicleDataRecord",
             {{"v_id", T::String}, {"name", T::String}, {"make", T::String}, {"model", T::String},
              {"year", T::String}, {"vehicle_icon_index", T::Integer}, {"odometer", T::Decimal},
              {"vehicle_image_name", T::String}}},
            {"MerchantDataRecord",
             {{"m_id", T::String}, {"name", T::String}, {"address1", T::String}, {"address2", T::String},
              {"city", T::String}, {"state", T::String}, {"zip", T::String}, {"email", T::String},
              {"mobile", T::String}, {"phone", T::String}}},
            {"MileageRateRecord",
             {{"mr_id", T::String}, {"start_date", T::Date}, {"end_date", T::Date},
              {"mile_type", T::String}, {"cost_per_mile", T::Decimal}}},
            {"MileageRatePurposeRecord", {{"mrp_id", T::String}, {"mr_id", T::String}, {"p_name", T::String}}},
            {"FavoriteAddressRecord",
             {{"fa_id", T::String}, {"name", T::String}, {"address", T::String},
              {"latitude", T::Decimal}, {"longitude", T::Decimal}, {"last_used", T::Date}}},
            {"TripVehicleRelationRecord", {{"t_id", T::String}, {"v_id", T::String}}},
            {"TripMerchantRelationRecord", {{"m_id", T::String}, {"t_id", T::String}}},
            {"AutoTrackingRecord", {{"t_id", T::String}, {"is_on", T::Boolean}}},
            {"LiveTripRecord",
             {{"t_id", T::String}, {"meters", T::Decimal}, {"timeStamp", T::Date},
              {"latitude", T::Decimal}, {"longitude", T::Decimal}, {"type", T::String}}},
            {"LocationCategoryRecord",
             {{"t_id", T::String}, {"time", T::Date}, {"mileage_category", T::String}, {"purpose", T::String},
              {"src_latitude", T::Double}, {"src_longitude", T::Double}, {"dest_latitude", T::Double},
              {"dest_longitude", T::Double}}},
            {"TripExpenseRelationRecord", {{"t_id", T::String}, {"e_id", T::String}}},
            {"TripMileageRateRelationRecord", {{"t_id", T::String}, {"mr_id", T::String}}},
            {"ExpCatRelationRecord", {{"e_id", T::String}, {"c_id", T::String}}},
        },
        1};
}

// The columns rows are looked up by: every record identifier and the trip
// identifier of every link and child table; trips also by their start.
void addIndexes(NSManagedObjectModel& model) {
    // Each inner list is one index, and the order of its columns matters. TripDataRecord gets two
    // separate indexes, while {"t_id", "timestamp"} on TripRouteRecord is a single index over both
    // columns, suited to finding one trip's points in time order.
    const std::vector<std::pair<const char*, std::vector<NSFetchIndexDescription>>> indexes = {
        {"TripDataRecord", {{{"t_id"}}, {{"start_date"}}}},
        {"TripRouteRecord", {{{"t_id", "timestamp"}}, {{"tr_id"}}}},
        {"PlaceDataRecord", {{{"p_id"}}}},
        {"ExpenseDataRecord", {{{"trip_id"}}, {{"e_id"}}}},
        {"ExpenseCategoryRecord", {{{"c_id"}}}},
        {"VehicleDataRecord", {{{"v_id"}}}},
        {"MerchantDataRecord", {{{"m_id"}}}},
        {"MileageRateRecord", {{{"mr_id"}}}},
        {"MileageRatePurposeRecord", {{{"mrp_id"}}}},
        {"FavoriteAddressRecord", {{{"fa_id"}}}},
        {"TripVehicleRelationRecord", {{{"t_id"}}}},
        {"TripMerchantRelationRecord", {{{"t_id"}}}},
        {"AutoTrackingRecord", {{{"t_id"}}}},
        {"LiveTripRecord", {{{"t_id", "type"}}}},
        {"LocationCategoryRecord", {{{"t_id"}}}},
    };
    // The lookup result is used directly, so each name in the list must be declared in makeModel.
    // The assignment replaces an entity's whole index list, so all its indexes belong in one row;
    // a second row for the same entity would drop the first.
    for (const auto& [entity, list] : indexes) model.entities[*model.indexOfEntity(entity)].indexes = list;
}

// A trip's places, read with the trip where a reader needs both.
void addRelationships(NSManagedObjectModel& model) {
    // Each row gives the relationship's name, the target entity, the trip's column and the
    // matching column of the target. A trip whose origin_id is "A" and dest_id is "B" thus leads
    // to the places with p_id "A" and "B". Both rows target the same entity, so the names keep
    // them apart.
    model.entities[*model.indexOfEntity("TripDataRecord")].relationships = {
        {"origin", "PlaceDataRecord", "origin_id", "p_id"},
        {"destination", "PlaceDataRecord", "dest_id", "p_id"},
    };
}
}  // namespace

const NSManagedObjectModel& dorodModel() {
    // The language runs this initializer once, even when several threads call first. The model is
    // changed only inside the lambda and is const afterwards, so callers can share the reference
    // without a lock.
    static const NSManagedObjectModel model = [] {
        auto made = makeModel();
        addIndexes(made);
        addRelationships(made);
        return made;
    }();
    return model;
}
