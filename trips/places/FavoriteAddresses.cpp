/*
 * Passes each call straight to the table it holds, with no check or cache, so a null favourite
 * reaches the table as given.
 */
#include "trips/places/FavoriteAddresses.h"

bool FavoriteAddresses::isExist(const std::string& address) { return fat_.isExist(address); }

void FavoriteAddresses::add(const std::shared_ptr<FavoriteAddressData>& favorite) { fat_.insert(favorite); }

void FavoriteAddresses::remove(const std::shared_ptr<FavoriteAddressData>& favorite) { fat_.remove(favorite); }

std::vector<std::shared_ptr<FavoriteAddressData>> FavoriteAddresses::getAll() { return fat_.getAll(); }
