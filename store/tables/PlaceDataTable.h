#pragma once
#include <memory>
#include <string>

#include "store/PlaceData.h"
#include "store/TableSupport.h"

// Origins and destinations of trips, found by their "pdr-" identifier. Lookups
// leave their predicate on the table's one request; isExist uses its own.
class PlaceDataTable : public SharedRequestTable {
public:
    PlaceDataTable();

    // Nothing for a missing place; otherwise the same place with a new identifier.
    std::shared_ptr<PlaceData> insert(const std::shared_ptr<PlaceData>& place);
    bool isExist(const std::string& placeId);
    // Writes name, address and coordinates into the place's row; a fresh copy, or nothing.
    std::shared_ptr<PlaceData> update(const std::shared_ptr<PlaceData>& place);
    // The same fields written into a row the caller holds (see LiveStepRows).
    static void write(NSManagedObject& row, const PlaceData& place);
    bool remove(const std::string& placeId);
    // The stored fields only: coordinate_ is left for the caller to fill.
    std::shared_ptr<PlaceData> get(const std::string& placeId);
    // The places of all the identifiers in one fetch, in store order (a lookup
    // table for many trips at once); uses a request of its own.
    std::vector<std::shared_ptr<PlaceData>> getList(const std::vector<std::string>& placeIds);
    // Of the identifiers, those of places with a position but no address yet,
    // read without making the places.
    std::vector<std::string> idsWithoutAddress(const std::vector<std::string>& placeIds);

private:
    std::shared_ptr<NSManagedObject> firstWithId(const std::string& placeId);
};
