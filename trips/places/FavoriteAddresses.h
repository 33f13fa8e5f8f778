#pragma once
#include <memory>
#include <string>
#include <vector>

#include "store/PlaceData.h"
#include "store/tables/FavoriteAddressTable.h"

// The favourite addresses, for the popups that show and add them. A favourite
// is recognised by its address text, exactly.
class FavoriteAddresses {
public:
    bool isExist(const std::string& address);
    // Stores the favourite, which receives its new identifier.
    void add(const std::shared_ptr<FavoriteAddressData>& favorite);
    void remove(const std::shared_ptr<FavoriteAddressData>& favorite);
    // Every favourite, by name.
    std::vector<std::shared_ptr<FavoriteAddressData>> getAll();
    // Nothing edits a stored favourite.
    void update(const std::shared_ptr<FavoriteAddressData>&) {}

private:
    FavoriteAddressTable fat_;
};
