#pragma once
#include <memory>
#include <string>

#include "store/LinkRelations.h"
#include "store/TableSupport.h"

// The vehicle link of each trip (at most one row per trip, kept so by the
// trip repository). Lookups leave their predicate on the table's one request.
class TripVehicleRelationTable : public SharedRequestTable {
public:
    TripVehicleRelationTable();

    void insert(const std::shared_ptr<TripVehicleRelation>& link);
    std::shared_ptr<TripVehicleRelation> get(const std::string& tripId);
    // The links of all the trips in one fetch, in store order; uses a request of its own.
    std::vector<std::shared_ptr<TripVehicleRelation>> getList(const std::vector<std::string>& tripIds);
    // Deletes the trip's first link only; true when there was one.
    bool remove(const std::string& tripId);

private:
    ManagedObjects rowsOfTrip(const std::string& tripId);
};
