#pragma once
#include <memory>
#include <string>

#include "platform/ui/NSRange.h"
#include "store/tables/VehicleDataTable.h"

// The rules of the vehicles the screens keep.
namespace VehicleCatalogue {

// The odometer typed into the field: a number replaces the reading; an empty
// or unreadable text keeps the previous one (0 for a vehicle that had none).
Decimal odometerFromText(const std::string& text, const OptDecimal& previous);
// Edit rules of the year field (no lone "." typed, one decimal at most) and
// of the odometer field (one decimal at most).
bool yearAcceptsChange(const std::string& text, NSRange range, const std::string& replacement);
bool odometerAcceptsChange(const std::string& text, NSRange range, const std::string& replacement);

enum class SaveOutcome { Inserted, Updated, EmptyName, DuplicateName, NotStored };
// An empty name stores nothing; an edit updates the row with the vehicle's
// identifier (any name); an addition is refused when a vehicle has exactly
// its name, else inserted (the new identifier written into the vehicle).
SaveOutcome save(const std::shared_ptr<VehicleData>& vehicle, bool isEdit);
// Deletes the vehicle's record and its photo file; trips keep their links.
void remove(const std::shared_ptr<VehicleData>& vehicle);

}  // namespace VehicleCatalogue
