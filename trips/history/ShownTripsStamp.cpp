#include "trips/history/ShownTripsStamp.h"

#include "platform/data/NSManagedObjectContext.h"
#include "store/Records.h"
#include "store/TableSupport.h"

ShownTripsStamp ShownTripsStamp::now() {
    ShownTripsStamp stamp;
    auto store = TableSupport::delegateContext();
    if (!store) return stamp;
    stamp.store_ = store;
    // Each count only grows, so their sum moves whenever one of them does.
    for (const char* entity : {TripDataRecord::entityName, PlaceDataRecord::entityName, VehicleDataRecord::entityName,
                               TripVehicleRelationRecord::entityName, ExpenseDataRecord::entityName,
                               MileageRateRecord::entityName})
        stamp.changes_ += store->changesOf(entity);
    return stamp;
}

bool ShownTripsStamp::operator==(const ShownTripsStamp& other) const {
    // A store closed and opened again (a restore) is another store.
    return store_.lock() == other.store_.lock() && changes_ == other.changes_;
}
