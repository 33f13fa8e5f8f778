#include "app/recordings/BarefootTrackReader.h"

#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "app/recordings/TrackFileSupport.h"
#include "platform/location/GpxTrackSource.h"

namespace BarefootTrackReader {

std::vector<CLLocation> read(const std::filesystem::path& path) {
    return parse(trackFileText(path), path.filename().string());
}

std::vector<CLLocation> parse(std::string_view text, const std::string& name) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_array()) throw TrackFileError(name + ": not a JSON array");
    static const std::regex wkt(R"(POINT\((\S+) (\S+)\))");
    std::vector<CLLocation> fixes;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const std::string where = name + " entry " + std::to_string(i);
        const auto& entry = json[i];
        if (!entry.is_object() || !entry.contains("point") || !entry["point"].is_string() || !entry.contains("time") ||
            !entry["time"].is_string())
            throw TrackFileError(where + ": needs \"point\" and \"time\" texts");
        const std::string point = entry["point"];
        std::smatch m;
        if (!std::regex_match(point, m, wkt)) throw TrackFileError(where + ": \"" + point + "\" is not POINT(lon lat)");
        const double longitude = trackNumber(m[1].str(), "longitude", where);
        const double latitude = trackNumber(m[2].str(), "latitude", where);
        const NSDate time = trackTimestamp(entry["time"], "yyyy-MM-dd HH:mm:ssZ", where);
        fixes.push_back(trackFix(latitude, longitude, GpxTrackSource::kDefaultAccuracy, time, where));
    }
    return fixes;
}

}  // namespace BarefootTrackReader
