/*
 * Chooses one directions backend from the configuration and hands it to MKDirections. The choice
 * among the explicit settings is made in configuredRouting() alone, which both the factory and
 * routesComeFromDirectionsWebService() ask, so the two agree as long as the configuration stays
 * the same. Nothing is cached here: each call reads AppConfiguration again, and each call of the
 * factory that finds a backend makes a new provider.
 */
#include "platform/maps/RoadRouting.h"

#include "platform/foundation/Container.h"
#include "platform/foundation/SystemLog.h"
#include "platform/maps/MKDirections.h"
#include "platform/maps/MapRoadData.h"
#include "platform/maps/RoutinoDirectionsProvider.h"
#include "platform/maps/WebDirectionsProvider.h"
#include "platform/net/AppConfiguration.h"

namespace {

enum class Routing { RoadDatabase, RouteService, DirectionsWebService, None };

// The first the configuration names, in the order configuredDirectionsProvider() says.
Routing configuredRouting() {
    // An empty value counts as not configured. With both a folder and a service URL set, the
    // folder wins and the URL is not looked at.
    if (!AppConfiguration::routingDataFolder().empty()) return Routing::RoadDatabase;
    if (!AppConfiguration::routingServiceURL().empty()) return Routing::RouteService;
    if (AppConfiguration::usesDirectionsWebService()) return Routing::DirectionsWebService;
    return Routing::None;
}

}  // namespace

std::shared_ptr<DirectionsProvider> configuredDirectionsProvider() {
    switch (configuredRouting()) {
    case Routing::RoadDatabase:
        return std::make_shared<RoutinoDirectionsProvider>(AppConfiguration::routingDataFolder());
    case Routing::RouteService:
        return std::make_shared<WebDirectionsProvider>(WebDirectionsProvider::Dialect::RouteService,
                                                       AppConfiguration::routingServiceURL());
    case Routing::DirectionsWebService:
        return std::make_shared<WebDirectionsProvider>(WebDirectionsProvider::Dialect::Directions,
                                                       AppConfiguration::mapsWebServiceURL(),
                                                       AppConfiguration::mapsWebServiceKey());
    // The map data file is no Routing value of its own but a fallback inside None, so it is used
    // only when the three explicit choices are absent.
    case Routing::None:
        if (const auto extract = AppConfiguration::mapDataFile(); !extract.empty())
            return std::make_shared<MapRoadDataProvider>(extract, Container::root() / "Library" / "Caches" / "RoadData");
        break;
    }
    return nullptr;
}

bool routesComeFromDirectionsWebService() { return configuredRouting() == Routing::DirectionsWebService; }

void installRoadRouting() {
    // With a null provider both casts give null and the last branch logs it. The move into
    // setProvider() has to stay last, since the casts and the test still need the pointer.
    auto provider = configuredDirectionsProvider();
    // The addresses may hold keys, so only the kind of backend is logged.
    if (dynamic_cast<RoutinoDirectionsProvider*>(provider.get()))
        SystemLog::write("Road distances come from the road database in the routing data folder");
    else if (dynamic_cast<MapRoadDataProvider*>(provider.get()))
        SystemLog::write("Road distances come from the map data file's roads");
    else if (provider)
        SystemLog::write("Road distances come from a routing web service");
    else
        SystemLog::write("Road distances cannot be had: no road routing is set up");
    MKDirections::setProvider(std::move(provider));
}
