#pragma once
#include <memory>
#include <string>
#include <vector>

#include "store/PlaceData.h"

using FavoriteAddressList = std::vector<std::shared_ptr<FavoriteAddressData>>;

// The favourite addresses; the address text is the lookup key. Keeps no state:
// every call fetches afresh.
class FavoriteAddressTable {
public:
    // Gives the favourite a new "far-" identifier and stores it ("last_used"
    // stays empty); nothing when no row can be made.
    std::shared_ptr<FavoriteAddressData> insert(const std::shared_ptr<FavoriteAddressData>& favorite);
    // Whether a favourite has exactly that address.
    bool isExist(const std::string& address);
    // Every favourite, by name in byte order: capitals before small letters.
    FavoriteAddressList getAll();
    // True when at least one row was deleted.
    bool remove(const std::shared_ptr<FavoriteAddressData>& favorite);
};
