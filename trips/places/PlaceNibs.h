#pragma once

// The interface files of the place popups ("SearchAddressView",
// "FavAddressView", "AddFavoriteView", "OriginDestinationView"), built in
// code; registered on first use, leaving a registered replacement in place.
void registerPlaceNibs();
