/*
 * Adds a purpose to a mileage type's list when it is not there yet.
 */
#include "catalog/services/PurposeCatalogue.h"

#include <algorithm>

namespace PurposeCatalogue {
bool storeIfNew(const std::string& mileageType, const std::string& purpose) {
    if (purpose.empty()) return false;
    MileageRatePurposeTable table;
    const auto stored = table.getList(mileageType);
    // Only this type's list is searched, so another type may hold the same text.
    if (std::any_of(stored.begin(), stored.end(), [&](const auto& p) { return p->p_name_ == purpose; })) return false;
    auto added = std::make_shared<MileageRatePurposeData>();
    added->p_name_ = purpose;
    added->mr_id_ = mileageType;
    return table.insert(added) != nullptr;
}
}  // namespace PurposeCatalogue
