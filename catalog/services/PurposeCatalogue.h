#pragma once
#include <string>

#include "store/tables/MileageRatePurposeTable.h"

namespace PurposeCatalogue {
// Stores the purpose under the mileage type unless it is empty or the type
// already has exactly that text (case-sensitive, untrimmed). Returns whether it stored.
bool storeIfNew(const std::string& mileageType, const std::string& purpose);
}  // namespace PurposeCatalogue
