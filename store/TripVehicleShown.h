#pragma once
#include <memory>
#include <optional>
#include <string>

struct VehicleData;

// What a trip row shows for the trip's vehicle. A trip saved before any
// vehicle was stored has none, and a vehicle may have no name: both read
// "My Car" with the first type's icon, so every row names a vehicle.
struct TripVehicleShown {
    std::string name;
    std::optional<std::string> icon;  // the front icon's asset name
};
TripVehicleShown tripVehicleShown(const std::shared_ptr<VehicleData>& vehicle);
