/*
 * Turns a comma-separated log into fixes in the order of its rows. The file's text is loaded first
 * and parsed together with the bare file name, which serves only to say where an error lies.
 * Columns are found once from the header, then each row is converted on its own; the first bad row
 * throws, so a caller gets the whole track or nothing.
 */
#include "app/recordings/TwizyTrackReader.h"

#include <algorithm>
#include <sstream>

#include "app/recordings/TrackFileSupport.h"
#include "platform/location/GpxTrackSource.h"

namespace TwizyTrackReader {
namespace {

// Stripping a final "\r" lets the last header name match in files with Windows line ends.
// std::getline yields no field after a trailing comma, so it is added by hand: "a,b," gives three
// fields. An empty line gives none.
std::vector<std::string> fieldsOf(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    return fields;
}

std::size_t columnOf(const std::vector<std::string>& header, const std::string& column, const std::string& name) {
    const auto found = std::find(header.begin(), header.end(), column);
    if (found == header.end()) throw TrackFileError(name + ": no column \"" + column + "\"");
    return std::size_t(found - header.begin());
}

}  // namespace

std::vector<CLLocation> read(const std::filesystem::path& path) {
    return parse(trackFileText(path), path.filename().string());
}

std::vector<CLLocation> parse(std::string_view text, const std::string& name) {
    std::istringstream in{std::string(text)};
    std::string line;
    if (!std::getline(in, line)) throw TrackFileError(name + ": empty");
    const auto header = fieldsOf(line);
    const std::size_t date = columnOf(header, "Date", name), time = columnOf(header, "Time", name),
                      lat = columnOf(header, "LAT", name), lon = columnOf(header, "LON", name);
    // With the columns at 0, 1, 4 and 5 a row needs six fields; columns after those may be absent.
    const std::size_t needed = std::max({date, time, lat, lon}) + 1;
    std::vector<CLLocation> fixes;
    for (int row = 2; std::getline(in, line); ++row) {
        const auto fields = fieldsOf(line);
        if (fields.empty()) continue;
        const std::string where = name + " line " + std::to_string(row);
        if (fields.size() < needed) throw TrackFileError(where + ": too few fields");
        const NSDate at = trackTimestamp(fields[date] + " " + fields[time], "M/d/yyyy H:mm:ss", where);
        fixes.push_back(trackFix(trackNumber(fields[lat], "LAT", where), trackNumber(fields[lon], "LON", where),
                                 GpxTrackSource::kDefaultAccuracy, at, where));
    }
    return fixes;
}

}  // namespace TwizyTrackReader
