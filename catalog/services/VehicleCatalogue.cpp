#include "catalog/services/VehicleCatalogue.h"

#include "platform/ui/UTF16Text.h"
#include "shell/media/ImageUtils.h"

namespace {
// After the change, at most `maxDecimals` characters follow the point, and
// there is one point at most (a second one would make the text no number).
bool decimalsWithin(const std::string& text, NSRange range, const std::string& replacement, std::size_t maxDecimals) {
    if (!UTF16Text::contains(text, range)) return false;
    const std::string result = UTF16Text::replacing(text, range, replacement);
    const auto point = result.rfind('.');
    if (point == std::string::npos) return true;
    return result.find('.') == point && result.size() - point - 1 <= maxDecimals;
}
}  // namespace

namespace VehicleCatalogue {

Decimal odometerFromText(const std::string& text, const OptDecimal& previous) {
    if (auto reading = Decimal::fromString(text)) return *reading;
    return previous.value_or(Decimal::zero());
}

bool yearAcceptsChange(const std::string& text, NSRange range, const std::string& replacement) {
    return replacement != "." && decimalsWithin(text, range, replacement, 1);
}

bool odometerAcceptsChange(const std::string& text, NSRange range, const std::string& replacement) {
    return decimalsWithin(text, range, replacement, 1);
}

SaveOutcome save(const std::shared_ptr<VehicleData>& vehicle, bool isEdit) {
    if (vehicle->name_.empty()) return SaveOutcome::EmptyName;
    VehicleDataTable table;
    if (isEdit) return table.update(vehicle) ? SaveOutcome::Updated : SaveOutcome::NotStored;
    if (table.isExist(vehicle->name_)) return SaveOutcome::DuplicateName;
    return table.insert(vehicle) ? SaveOutcome::Inserted : SaveOutcome::NotStored;
}

void remove(const std::shared_ptr<VehicleData>& vehicle) {
    // A photo that cannot be removed does not keep the vehicle.
    if (!vehicle->vehicle_image_name_.empty())
        ImageUtils::removeImageFromDirectory(ImageUtils::kVehicleDirectory, vehicle->vehicle_image_name_);
    VehicleDataTable().remove(vehicle);
}

}  // namespace VehicleCatalogue
