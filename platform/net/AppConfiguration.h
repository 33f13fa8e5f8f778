#pragma once
#include <filesystem>
#include <string>

// Values the application takes from its configuration, never from the source
// tree: where the maps web services and the road routing live and the key they
// are called with. Each comes from the environment, else from the services
// file CloudConfiguration reads (file keys in brackets). Read on every call,
// so a test can point them elsewhere with setenv.
class AppConfiguration {
public:
    // Scheme, host and optional port of the maps web services (directions,
    // distance matrix and geocoding), without a trailing "/": DRIVLO_DIRECTIONS_URL
    // ["directions_url"] when set and not empty, else "https://maps.googleapis.com".
    static std::string mapsWebServiceURL();
    // The web-service key sent with directions and geocoding requests: DRIVLO_MAPS_API_KEY
    // ["maps_api_key"], or empty when it is not set.
    static std::string mapsWebServiceKey();
    // True when a directions web service was named (its address or its key):
    // only then do route requests go to it.
    static bool usesDirectionsWebService();
    // Scheme, host and optional port of a route service of the open routing
    // engines ("/route/v1/driving/..."), without a trailing "/":
    // DRIVLO_ROUTING_URL ["routing_url"], or empty.
    static std::string routingServiceURL();
    // The folder of a road database prepared with planetsplitter:
    // DRIVLO_ROUTING_DATA ["routing_data"], or empty.
    static std::string routingDataFolder();
    // The address of the map tiles with "{z}", "{x}" and "{y}" in it
    // ("https://tile.example.org/{z}/{x}/{y}.png"): DRIVLO_MAP_TILES_URL
    // ["map_tiles_url"], or empty (then maps are drawn offline).
    static std::string mapTilesURL();
    // An OpenStreetMap extract (".osm.pbf" or ".osm") whose roads the maps
    // draw offline, and road distances come from when no road database or
    // route service is named: DRIVLO_MAP_DATA ["map_data"], else the default
    // file when it is there, or empty.
    static std::string mapDataFile();
    // Where a person saves the map of their region for it to be read with no
    // set-up: "Maps/region.osm.pbf" in the container.
    static std::filesystem::path defaultMapDataFile();
    // Scheme, host, optional port and path of the web place search service,
    // without a trailing "/": DRIVLO_PLACES_URL, or empty when it is not set
    // (then searches look through the places already stored).
    static std::string placeSearchURL();
};
