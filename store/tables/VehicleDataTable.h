#pragma once
#include <memory>
#include <string>
#include <vector>

#include "store/CatalogRecords.h"

using VehicleList = std::vector<std::shared_ptr<VehicleData>>;

// The user's vehicles. Keeps no state: every call fetches afresh.
class VehicleDataTable {
public:
    // Gives the vehicle a new "vdr-" identifier and stores its eight fields;
    // nothing when no row can be made. Names are not checked for duplicates here.
    std::shared_ptr<VehicleData> insert(const std::shared_ptr<VehicleData>& vehicle);
    // Whether a vehicle has exactly that name.
    bool isExist(const std::string& name);
    std::shared_ptr<VehicleData> get(const std::string& vehicleId);
    // The vehicles of all the identifiers in one fetch, in store order.
    VehicleList getList(const std::vector<std::string>& vehicleIds);
    // Writes the eight fields into the vehicle's row; a fresh copy read back, or
    // nothing (and nothing written) when no row has its identifier.
    std::shared_ptr<VehicleData> update(const std::shared_ptr<VehicleData>& vehicle);
    // True when at least one row was deleted; trips and photos are left alone.
    bool remove(const std::shared_ptr<VehicleData>& vehicle);
    // Every vehicle, in store order.
    VehicleList getAll();
};
