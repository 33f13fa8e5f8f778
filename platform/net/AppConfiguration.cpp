#include "platform/net/AppConfiguration.h"

#include <cstdlib>

namespace {
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}
}  // namespace

std::string AppConfiguration::mapsWebServiceURL() {
    std::string url = environment("DRIVLO_DIRECTIONS_URL");
    if (url.empty()) return "https://maps.googleapis.com";
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

std::string AppConfiguration::mapsWebServiceKey() { return environment("DRIVLO_MAPS_API_KEY"); }

std::string AppConfiguration::placeSearchURL() {
    std::string url = environment("DRIVLO_PLACES_URL");
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}
