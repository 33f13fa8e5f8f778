#pragma once
#include <memory>
#include <string>
#include <vector>

#include "store/CatalogRecords.h"

using MileageRatePurposeList = std::vector<std::shared_ptr<MileageRatePurposeData>>;

// The purposes of each mileage type. Keeps no state: every call fetches afresh.
class MileageRatePurposeTable {
public:
    // Gives the purpose a new "mrp-" identifier and stores it; nothing when no
    // row can be made. Texts are not checked for duplicates here.
    std::shared_ptr<MileageRatePurposeData> insert(const std::shared_ptr<MileageRatePurposeData>& purpose);
    // Whether any mileage type has a purpose with exactly that text.
    bool isExist(const std::string& text);
    // The purposes of one mileage type, by text ascending.
    MileageRatePurposeList getList(const std::string& mileageType);
    // Every purpose, in store order.
    MileageRatePurposeList getAll();
    // True when at least one row was deleted.
    bool remove(const std::shared_ptr<MileageRatePurposeData>& purpose);
};
