/*
 * Answers where the maps, routing, tile and place search services and their data are found.
 * Nothing is kept here: the methods look their values up on each call, through
 * CloudConfiguration::value except for the place search address, which comes from the environment
 * alone. Service addresses lose their trailing slashes.
 */
#include "platform/net/AppConfiguration.h"

#include <cstdlib>
#include <system_error>

#include "platform/foundation/Container.h"
#include "platform/net/CloudConfiguration.h"

namespace {
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A value made only of slashes ends up empty, so mapsWebServiceURL then gives its default.
std::string withoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}
}  // namespace

std::string AppConfiguration::mapsWebServiceURL() {
    std::string url = withoutTrailingSlash(CloudConfiguration::value("DRIVLO_DIRECTIONS_URL", "directions_url"));
    return url.empty() ? "https://maps.googleapis.com" : url;
}

std::string AppConfiguration::mapsWebServiceKey() {
    return CloudConfiguration::value("DRIVLO_MAPS_API_KEY", "maps_api_key");
}

bool AppConfiguration::usesDirectionsWebService() {
    return !CloudConfiguration::value("DRIVLO_DIRECTIONS_URL", "directions_url").empty() ||
           !mapsWebServiceKey().empty();
}

std::string AppConfiguration::routingServiceURL() {
    return withoutTrailingSlash(CloudConfiguration::value("DRIVLO_ROUTING_URL", "routing_url"));
}

std::string AppConfiguration::routingDataFolder() {
    return CloudConfiguration::value("DRIVLO_ROUTING_DATA", "routing_data");
}

std::string AppConfiguration::mapTilesURL() { return CloudConfiguration::value("DRIVLO_MAP_TILES_URL", "map_tiles_url"); }

std::string AppConfiguration::mapDataFile() {
    std::string file = CloudConfiguration::value("DRIVLO_MAP_DATA", "map_data");
    // A configured path is returned unchecked; only the default file has to exist.
    if (!file.empty()) return file;
    // With an error code, exists() reports a failed lookup as false instead of throwing, and the
    // answer is then empty.
    std::error_code ec;
    const auto saved = defaultMapDataFile();
    return std::filesystem::exists(saved, ec) ? saved.string() : std::string();
}

std::filesystem::path AppConfiguration::defaultMapDataFile() { return Container::root() / "Maps" / "region.osm.pbf"; }

std::string AppConfiguration::placeSearchURL() { return withoutTrailingSlash(environment("DRIVLO_PLACES_URL")); }
