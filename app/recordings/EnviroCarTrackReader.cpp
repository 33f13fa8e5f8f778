/*
 * Turns the Point features of a GeoJSON collection into fixes, in the order of the collection.
 * `parse` checks the collection once, then each feature's geometry and time, and takes the
 * accuracy from the feature's properties or falls back to a default. Shared track helpers convert
 * the time and check the finished fix. One bad feature rejects the whole file, with its zero-based
 * index in the message.
 */
#include "app/recordings/EnviroCarTrackReader.h"

#include <nlohmann/json.hpp>

#include "app/recordings/TrackFileSupport.h"
#include "platform/location/GpxTrackSource.h"

namespace EnviroCarTrackReader {
namespace {

// Refuses numbers written as JSON strings, such as "8.5", which a plain `get` would report with
// the library's own exception instead of a TrackFileError.
double numberAt(const nlohmann::json& value, const std::string& what, const std::string& where) {
    if (!value.is_number()) throw TrackFileError(where + ": " + what + " is not a number");
    return value.get<double>();
}

// A missing phenomenon means the default, but one that is present without a numeric value is an
// error, so a damaged reading is not passed off as a default one.
CLLocationAccuracy accuracyOf(const nlohmann::json& properties, const std::string& where) {
    const auto phenomenons = properties.find("phenomenons");
    if (phenomenons == properties.end() || !phenomenons->is_object()) return GpxTrackSource::kDefaultAccuracy;
    const auto accuracy = phenomenons->find("GPS Accuracy");
    if (accuracy == phenomenons->end()) return GpxTrackSource::kDefaultAccuracy;
    if (!accuracy->is_object() || !accuracy->contains("value"))
        throw TrackFileError(where + ": \"GPS Accuracy\" has no value");
    return numberAt((*accuracy)["value"], "\"GPS Accuracy\"", where);
}

}  // namespace

std::vector<CLLocation> read(const std::filesystem::path& path) {
    return parse(trackFileText(path), path.filename().string());
}

std::vector<CLLocation> parse(std::string_view text, const std::string& name) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    // `is_object` comes first because `value` throws the library's own exception on anything but
    // an object, such as an array or discarded text.
    if (!json.is_object() || json.value("type", "") != "FeatureCollection" || !json.contains("features") ||
        !json["features"].is_array())
        throw TrackFileError(name + ": not a GeoJSON FeatureCollection");
    const auto& features = json["features"];
    std::vector<CLLocation> fixes;
    for (std::size_t i = 0; i < features.size(); ++i) {
        const std::string where = name + " feature " + std::to_string(i);
        const auto& feature = features[i];
        if (!feature.is_object() || !feature.contains("geometry") || !feature.contains("properties") ||
            !feature["properties"].is_object())
            throw TrackFileError(where + ": needs \"geometry\" and \"properties\"");
        const auto& geometry = feature["geometry"];
        // GeoJSON allows a null geometry; the object check turns it into this error before `value`
        // is called on it.
        if (!geometry.is_object() || geometry.value("type", "") != "Point" || !geometry.contains("coordinates") ||
            !geometry["coordinates"].is_array() || geometry["coordinates"].size() < 2)
            throw TrackFileError(where + ": geometry is not a Point");
        const auto& properties = feature["properties"];
        if (!properties.contains("time") || !properties["time"].is_string())
            throw TrackFileError(where + ": has no \"time\" text");
        // GeoJSON puts longitude first, while `trackFix` takes latitude first. A third coordinate,
        // the altitude, is ignored.
        const double longitude = numberAt(geometry["coordinates"][0], "longitude", where);
        const double latitude = numberAt(geometry["coordinates"][1], "latitude", where);
        // The quoted T is a literal in the pattern, and X accepts "Z" as well as a numeric offset.
        const NSDate time = trackTimestamp(properties["time"], "yyyy-MM-dd'T'HH:mm:ssX", where);
        fixes.push_back(trackFix(latitude, longitude, accuracyOf(properties, where), time, where));
    }
    return fixes;
}

}  // namespace EnviroCarTrackReader
