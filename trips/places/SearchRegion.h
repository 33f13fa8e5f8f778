#pragma once
#include <memory>
#include <optional>

#include "platform/location/CLLocation.h"

class ZVMapSmallView;
struct PlaceData;

// Where the place sought for one end of a trip likely is, for an address
// search to offer what lies nearer first when the device's position is not
// known: the trip's other place when it has a position, else the middle of
// the map shown beside the places; nothing when neither is known.
std::optional<CLLocationCoordinate2D> searchRegionCenter(const std::shared_ptr<PlaceData>& otherPlace,
                                                         const std::shared_ptr<ZVMapSmallView>& map);
