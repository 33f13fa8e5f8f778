/*
 * Keeps vehicles as rows, found by identifier or by name. Every lookup builds its request in
 * fetchWhere, and readVehicle and writeVehicle carry the same eight columns in opposite
 * directions, so a new field belongs in both. Each change ends in a save through the delegate,
 * while get and getList add their time to the vehicle tick count.
 */
#include "store/tables/VehicleDataTable.h"

#include "store/RecordIdentifier.h"
#include "store/Records.h"
#include "store/TableSupport.h"
#include "store/TickCounter.h"
#include "store/ZVDateTimeUtils.h"
#include "store/tables/CatalogRowValues.h"

namespace {
using catalog_rows::optionalValue;

// A null predicate leaves the request unfiltered, which is how getAll reaches every row.
ManagedObjects fetchWhere(const std::shared_ptr<NSManagedObjectContext>& ctx, std::shared_ptr<NSPredicate> predicate) {
    NSFetchRequest request = VehicleDataRecord::fetchRequest();
    request.predicate = std::move(predicate);
    return TableSupport::fetch(ctx, request);
}

// Fills a new object, so changing the result does not touch the row until update writes it back.
std::shared_ptr<VehicleData> readVehicle(const std::shared_ptr<NSManagedObject>& row) {
    auto vehicle = std::make_shared<VehicleData>();
    vehicle->v_id_ = textOf(row, "v_id");
    vehicle->name_ = textOf(row, "name");
    vehicle->make_ = textOf(row, "make");
    vehicle->model_ = textOf(row, "model");
    vehicle->year_ = textOf(row, "year");
    vehicle->vehicle_icon_index_ = row->integerValue("vehicle_icon_index");
    vehicle->odometer_ = row->decimalValue("odometer");
    vehicle->vehicle_image_name_ = textOf(row, "vehicle_image_name");
    return vehicle;
}

// Writes all eight columns at once, whatever they hold. A caller that fills in only some fields
// before an update overwrites the stored values of the rest, so it should start from a vehicle it
// has read.
void writeVehicle(NSManagedObject& row, const VehicleData& vehicle) {
    row.setValues({{"v_id", textValue(vehicle.v_id_)},
                   {"name", textValue(vehicle.name_)},
                   {"make", textValue(vehicle.make_)},
                   {"model", textValue(vehicle.model_)},
                   {"year", textValue(vehicle.year_)},
                   {"vehicle_icon_index", optionalValue(vehicle.vehicle_icon_index_)},
                   {"odometer", optionalValue(vehicle.odometer_)},
                   {"vehicle_image_name", textValue(vehicle.vehicle_image_name_)}});
}
}  // namespace

std::shared_ptr<VehicleData> VehicleDataTable::insert(const std::shared_ptr<VehicleData>& vehicle) {
    auto ctx = TableSupport::delegateContext();
    if (!vehicle || !ctx) return nullptr;
    auto row = ctx->insertNewObjectForEntityForName(VehicleDataRecord::entityName);
    if (!row) return nullptr;
    // Set only once there is a row, so a failed insert leaves the caller's identifier alone, and
    // before writeVehicle, which copies it into the row.
    vehicle->v_id_ = RecordIdentifier::make("vdr-%@");
    writeVehicle(*row, *vehicle);
    TableSupport::save(TableSupport::delegate());
    return vehicle;
}

bool VehicleDataTable::isExist(const std::string& name) {
    return !fetchWhere(TableSupport::delegateContext(), textEquals("name", name)).empty();
}

// An unknown identifier gives null; its time is counted all the same.
std::shared_ptr<VehicleData> VehicleDataTable::get(const std::string& vehicleId) {
    auto start = ZVDateTimeUtils::ticks();
    auto rows = fetchWhere(TableSupport::delegateContext(), textEquals("v_id", vehicleId));
    auto vehicle = rows.empty() ? nullptr : readVehicle(rows.front());
    TickCounter::instance().vehicle_ticks_ += TickCounter::ticksSince(start);
    return vehicle;
}

// Identifiers without a row are left out, so the list can be shorter than vehicleIds; match the
// results by v_id_.
VehicleList VehicleDataTable::getList(const std::vector<std::string>& vehicleIds) {
    auto start = ZVDateTimeUtils::ticks();
    VehicleList list;
    for (const auto& row : fetchWhere(TableSupport::delegateContext(), NSPredicate::in("v_id", vehicleIds)))
        list.push_back(readVehicle(row));
    TickCounter::instance().vehicle_ticks_ += TickCounter::ticksSince(start);
    return list;
}

// The identifier is the search key as well as a written value, so a vehicle whose v_id_ was
// changed is not renamed: its old row is no longer looked for.
std::shared_ptr<VehicleData> VehicleDataTable::update(const std::shared_ptr<VehicleData>& vehicle) {
    if (!vehicle) return nullptr;
    auto ctx = TableSupport::delegateContext();
    auto rows = fetchWhere(ctx, textEquals("v_id", vehicle->v_id_));
    if (rows.empty()) return nullptr;
    writeVehicle(*rows.front(), *vehicle);
    TableSupport::save(TableSupport::delegate());
    // Fetched again after the save, so the caller gets an object separate from the one passed in.
    rows = fetchWhere(ctx, textEquals("v_id", vehicle->v_id_));
    return rows.empty() ? nullptr : readVehicle(rows.front());
}

bool VehicleDataTable::remove(const std::shared_ptr<VehicleData>& vehicle) {
    if (!vehicle) return false;
    auto ctx = TableSupport::delegateContext();
    auto rows = fetchWhere(ctx, textEquals("v_id", vehicle->v_id_));
    if (rows.empty()) return false;
    // Deletes every row with the identifier, whereas update writes only the first.
    for (const auto& row : rows) ctx->deleteObject(row);
    TableSupport::save(TableSupport::delegate());
    return true;
}

VehicleList VehicleDataTable::getAll() {
    VehicleList list;
    for (const auto& row : fetchWhere(TableSupport::delegateContext(), nullptr)) list.push_back(readVehicle(row));
    return list;
}
