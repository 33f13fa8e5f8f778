#pragma once
#include <memory>

#include "platform/maps/DirectionsProvider.h"

// The directions provider the configuration names (AppConfiguration), in this
// order: a Routino road database folder, a route service of the open routing
// engines, a directions web service; with none of them, the road database
// made from the map data file (MapRoadDataProvider, in the container's
// "Library/Caches/RoadData"), and without that either, nullptr (the
// directions service then answers MKErrorRoutingNotSetUp).
std::shared_ptr<DirectionsProvider> configuredDirectionsProvider();

// True when configuredDirectionsProvider() is the directions web service, whose
// replies the map controller reads itself.
bool routesComeFromDirectionsWebService();

// Installs configuredDirectionsProvider() as the directions service's provider
// and says in the log which one it is.
void installRoadRouting();
