#include "platform/maps/RoadRouting.h"

#include "platform/foundation/SystemLog.h"
#include "platform/maps/MKDirections.h"
#include "platform/maps/RoutinoDirectionsProvider.h"
#include "platform/maps/WebDirectionsProvider.h"
#include "platform/net/AppConfiguration.h"

std::shared_ptr<DirectionsProvider> configuredDirectionsProvider() {
    if (auto folder = AppConfiguration::routingDataFolder(); !folder.empty())
        return std::make_shared<RoutinoDirectionsProvider>(folder);
    if (auto url = AppConfiguration::routingServiceURL(); !url.empty())
        return std::make_shared<WebDirectionsProvider>(WebDirectionsProvider::Dialect::RouteService, url);
    if (AppConfiguration::usesDirectionsWebService())
        return std::make_shared<WebDirectionsProvider>(WebDirectionsProvider::Dialect::Directions,
                                                       AppConfiguration::mapsWebServiceURL(),
                                                       AppConfiguration::mapsWebServiceKey());
    return nullptr;
}

bool routesComeFromDirectionsWebService() {
    return AppConfiguration::routingDataFolder().empty() && AppConfiguration::routingServiceURL().empty() &&
           AppConfiguration::usesDirectionsWebService();
}

void installRoadRouting() {
    auto provider = configuredDirectionsProvider();
    // The addresses may hold keys, so only the kind of backend is logged.
    if (dynamic_cast<RoutinoDirectionsProvider*>(provider.get()))
        SystemLog::write("Road distances come from the road database in the routing data folder");
    else if (provider)
        SystemLog::write("Road distances come from a routing web service");
    else
        SystemLog::write("Road distances cannot be had: no road routing is set up");
    MKDirections::setProvider(std::move(provider));
}
