/*
 * Sorts, merges and stores merchants. withPlace leaves both its arguments untouched and returns a
 * fresh record, which the caller still has to pass to save; save checks the fields before it asks
 * the table.
 */
#include "catalog/services/MerchantCatalogue.h"

#include <algorithm>

#include "shell/controls/ZVStringUtils.h"

namespace MerchantCatalogue {

MerchantList sortedByName() {
    auto merchants = MerchantDataTable().getAll();
    // Stable, so merchants of the same name keep the table's order.
    std::stable_sort(merchants.begin(), merchants.end(),
                     [](const auto& a, const auto& b) { return a->name_ < b->name_; });
    return merchants;
}

std::shared_ptr<MerchantData> withPlace(const MerchantData& edited, const MerchantData& place, bool namedPlace) {
    auto merged = std::make_shared<MerchantData>(place);
    merged->m_id_ = edited.m_id_;
    if (!namedPlace && !edited.name_.empty()) merged->name_ = edited.name_;
    return merged;
}

SaveOutcome save(const std::shared_ptr<MerchantData>& merchant, bool isEdit) {
    if (merchant->name_.empty()) return SaveOutcome::EmptyName;
    if (!merchant->email_.empty() && !ZVStringUtils::validateEmailWithString(merchant->email_))
        return SaveOutcome::InvalidEmail;
    MerchantDataTable table;
    // Edits leave before the name check, since an unchanged name would be found in its own row.
    if (isEdit) return table.update(merchant) ? SaveOutcome::Updated : SaveOutcome::NotStored;
    if (table.isExist(merchant->name_)) return SaveOutcome::DuplicateName;
    return table.insert(merchant) ? SaveOutcome::Inserted : SaveOutcome::NotStored;
}

}  // namespace MerchantCatalogue
