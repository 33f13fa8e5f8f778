/*
 * Turns a JSON array of timed points into a list of fixes in array order. The file's text goes
 * through `parse`, which checks the shape of each entry before it splits the point text and hands
 * numbers, time and position to the shared track helpers. The first bad entry throws, so a caller
 * gets the whole trace or nothing.
 */
#include "app/recordings/BarefootTrackReader.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/recordings/TrackFileSupport.h"
#include "platform/location/GpxTrackSource.h"

namespace {
// "POINT(lon lat)": two words without white space between the brackets, one
// space apart; read in one pass, whatever the length of the file's text.
std::optional<std::pair<std::string, std::string>> wktPoint(std::string_view text) {
    constexpr std::string_view kOpen = "POINT(";
    // The 4 is the shortest possible rest, "x y)", so "POINT(1 2)" with its 10 characters just
    // passes.
    if (text.size() < kOpen.size() + 4 || text.substr(0, kOpen.size()) != kOpen || text.back() != ')') return std::nullopt;
    text = text.substr(kOpen.size(), text.size() - kOpen.size() - 1);
    const auto space = text.find(' ');
    // This is the first space; a second one, as in "1  2", stays in the latter word and is refused
    // by the blank check below.
    if (space == 0 || space == std::string_view::npos || space + 1 == text.size()) return std::nullopt;
    // Taken as unsigned char because `std::isspace` is undefined for negative values, which
    // non-ASCII bytes can be.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto first = text.substr(0, space), second = text.substr(space + 1);
    if (std::any_of(first.begin(), first.end(), blank) || std::any_of(second.begin(), second.end(), blank))
        return std::nullopt;
    return std::pair{std::string(first), std::string(second)};
}
}  // namespace

namespace BarefootTrackReader {

std::vector<CLLocation> read(const std::filesystem::path& path) {
    return parse(trackFileText(path), path.filename().string());
}

std::vector<CLLocation> parse(std::string_view text, const std::string& name) {
    // With exceptions off, malformed text yields a discarded value, which is no array and so gets
    // the same error as the wrong kind of JSON.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_array()) throw TrackFileError(name + ": not a JSON array");
    std::vector<CLLocation> fixes;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const std::string where = name + " entry " + std::to_string(i);
        const auto& entry = json[i];
        // The order matters: `[]` on a const object needs the key to exist, so each `contains`
        // comes before its lookup.
        if (!entry.is_object() || !entry.contains("point") || !entry["point"].is_string() || !entry.contains("time") ||
            !entry["time"].is_string())
            throw TrackFileError(where + ": needs \"point\" and \"time\" texts");
        const std::string point = entry["point"];
        const auto coordinates = wktPoint(point);
        if (!coordinates) throw TrackFileError(where + ": \"" + point + "\" is not POINT(lon lat)");
        const double longitude = trackNumber(coordinates->first, "longitude", where);
        const double latitude = trackNumber(coordinates->second, "latitude", where);
        const NSDate time = trackTimestamp(entry["time"], "yyyy-MM-dd HH:mm:ssZ", where);
        fixes.push_back(trackFix(latitude, longitude, GpxTrackSource::kDefaultAccuracy, time, where));
    }
    return fixes;
}

}  // namespace BarefootTrackReader
