#include "platform/location/GpxTrackSource.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <optional>
#include <pugixml.hpp>
#include <regex>
#include <sstream>

namespace {

std::string_view localName(const pugi::xml_node& node) {
    std::string_view name = node.name();
    auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node child(const pugi::xml_node& node, std::string_view name) {
    for (auto c : node.children())
        if (c.type() == pugi::node_element && localName(c) == name) return c;
    return {};
}

std::string_view trimmed(std::string_view text) {
    const char* space = " \t\r\n";
    auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

std::optional<double> parseNumber(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "2020-12-18T09:51:47Z", with optional fractions of a second and an optional
// zone offset; GPX times without a zone are UTC.
std::optional<double> parseTime(std::string_view text) {
    static const std::regex pattern(R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(\.\d+)?(Z|[+-]\d{2}:?\d{2})?)");
    std::string s(trimmed(text));
    std::smatch m;
    if (!std::regex_match(s, m, pattern)) return std::nullopt;
    auto number = [&](int i) { return std::stoi(m[i].str()); };
    using namespace std::chrono;
    const year_month_day day{year(number(1)), month(unsigned(number(2))), std::chrono::day(unsigned(number(3)))};
    const int hour = number(4), minute = number(5), second = number(6);
    if (!day.ok() || hour > 23 || minute > 59 || second > 60) return std::nullopt;
    double t = double(sys_days(day).time_since_epoch().count()) * 86400.0 + hour * 3600.0 + minute * 60.0 + second;
    if (m[7].matched) t += std::stod("0" + m[7].str());
    if (m[8].matched && m[8].str() != "Z") {
        std::string zone = m[8].str();
        const int sign = zone[0] == '-' ? -1 : 1;
        zone.erase(std::remove(zone.begin(), zone.end(), ':'), zone.end());
        const int zh = std::stoi(zone.substr(1, 2)), zm = std::stoi(zone.substr(3, 2));
        if (zh > 23 || zm > 59) return std::nullopt;
        t -= sign * (zh * 3600.0 + zm * 60.0);
    }
    return t;
}

[[noreturn]] void fail(const std::string& where, const std::string& what) { throw GpxError(where + ": " + what); }

// The number in an optional child element; nothing when the element is absent.
std::optional<double> numberIn(const pugi::xml_node& point, std::string_view name, const std::string& where) {
    auto element = child(point, name);
    if (!element) return std::nullopt;
    auto value = parseNumber(element.child_value());
    if (!value) fail(where, "<" + std::string(name) + "> \"" + element.child_value() + "\" is not a number");
    return value;
}

double coordinate(const pugi::xml_node& point, const char* name, double limit, const std::string& where) {
    auto attribute = point.attribute(name);
    if (!attribute) fail(where, std::string("has no ") + name);
    auto value = parseNumber(attribute.value());
    if (!value || std::abs(*value) > limit)
        fail(where, std::string(name) + " \"" + attribute.value() + "\" is not a valid coordinate");
    return *value;
}

CLLocationAccuracy horizontalAccuracy(const pugi::xml_node& point, const std::string& where) {
    auto fix = child(point, "fix");
    if (fix && std::string_view(trimmed(fix.child_value())) == "none") return -1;
    if (auto hdop = numberIn(point, "hdop", where)) return *hdop * GpxTrackSource::kMetersPerDop;
    if (auto pdop = numberIn(point, "pdop", where)) return *pdop * GpxTrackSource::kMetersPerDop;
    return GpxTrackSource::kDefaultAccuracy;
}

std::shared_ptr<GpxTrackSource> parse(const pugi::xml_document& doc, const std::string& name) {
    auto root = doc.document_element();
    if (!root || localName(root) != "gpx")
        fail(name, std::string("not a GPX file (root element <") + (root ? root.name() : "") + ">)");
    std::string version = root.attribute("version").value();
    if (version != "1.0" && version != "1.1") fail(name, "unsupported GPX version \"" + version + "\"");

    std::vector<CLLocation> fixes;
    std::size_t index = 0, untimed = 0;
    for (auto trk : root.children()) {
        if (localName(trk) != "trk") continue;
        for (auto seg : trk.children()) {
            if (localName(seg) != "trkseg") continue;
            for (auto point : seg.children()) {
                if (localName(point) != "trkpt") continue;
                const std::string where = name + ": track point " + std::to_string(++index);
                const double lat = coordinate(point, "lat", 90, where);
                const double lon = coordinate(point, "lon", 180, where);
                auto timeNode = child(point, "time");
                if (!timeNode) {
                    ++untimed;
                    continue;
                }
                auto time = parseTime(timeNode.child_value());
                if (!time) fail(where, std::string("<time> \"") + timeNode.child_value() + "\" is not a UTC date");
                auto vdop = numberIn(point, "vdop", where);
                fixes.emplace_back(
                    CLLocationCoordinate2D{lat, lon}, numberIn(point, "ele", where).value_or(0),
                    horizontalAccuracy(point, where), vdop ? *vdop * GpxTrackSource::kMetersPerDop : -1.0,
                    numberIn(point, "course", where).value_or(-1), numberIn(point, "speed", where).value_or(-1),
                    NSDate::dateWithTimeIntervalSince1970(*time));
            }
        }
    }
    if (fixes.empty()) fail(name, "has no track points with a time");
    return std::make_shared<GpxTrackSource>(std::move(fixes), version, untimed);
}

std::shared_ptr<GpxTrackSource> parseBuffer(std::string_view text, const std::string& name) {
    pugi::xml_document doc;
    auto result = doc.load_buffer(text.data(), text.size());
    if (!result)
        fail(name, std::string("not well-formed XML (") + result.description() + " at offset " +
                       std::to_string(result.offset) + ")");
    return parse(doc, name);
}

}  // namespace

std::shared_ptr<GpxTrackSource> GpxTrackSource::fromFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(path.string(), "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) fail(path.string(), "cannot be read");
    return parseBuffer(text.str(), path.string());
}

std::shared_ptr<GpxTrackSource> GpxTrackSource::fromString(std::string_view text) {
    return parseBuffer(text, "GPX text");
}
