#pragma once
#include <memory>
#include <string>

#include "store/CatalogRecords.h"

// The merchants. Keeps no state: every call fetches afresh.
class MerchantDataTable {
public:
    // Gives the merchant a new "mdr-" identifier and stores its ten fields;
    // nothing when no row can be made. Names are not checked for duplicates here.
    std::shared_ptr<MerchantData> insert(const std::shared_ptr<MerchantData>& merchant);
    // Whether a merchant has exactly that name.
    bool isExist(const std::string& name);
    std::shared_ptr<MerchantData> get(const std::string& merchantId);
    // The merchants of all the identifiers in one fetch, in store order.
    MerchantList getList(const std::vector<std::string>& merchantIds);
    // Writes the nine fields other than the identifier into the merchant's row;
    // a fresh copy read back, or nothing (and nothing written) when no row has it.
    std::shared_ptr<MerchantData> update(const std::shared_ptr<MerchantData>& merchant);
    // True when at least one row was deleted; trips keep their links.
    bool remove(const std::shared_ptr<MerchantData>& merchant);
    // Every merchant, in store order.
    MerchantList getAll();
};
