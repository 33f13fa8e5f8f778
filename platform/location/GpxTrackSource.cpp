/*
 * Turns GPX text into the list of fixes that a GpxTrackSource replays. fromFile and fromString
 * fill a writable buffer, parseBuffer has pugixml parse it in place, and parse walks tracks,
 * segments and points in document order, collecting the timed ones. A second pass then leaves out
 * points whose time is odd beside their neighbours, which needs the following point as well as the
 * one before. A malformed value among those read throws a GpxError that names the source and the
 * point. The buffer has to outlive the document and the collected points, which hold views into
 * it.
 */
#include "platform/location/GpxTrackSource.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// Drops a namespace prefix, so "gpx:trkpt" and "trkpt" are treated alike. The view points into the
// document.
std::string_view localName(const pugi::xml_node& node) {
    std::string_view name = node.name();
    auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Gives the first matching element, or a null node that tests false when there is none.
pugi::xml_node child(const pugi::xml_node& node, std::string_view name) {
    for (auto c : node.children())
        if (c.type() == pugi::node_element && localName(c) == name) return c;
    return {};
}

std::string_view trimmed(std::string_view text) {
    const char* space = " \t\r\n";
    auto first = text.find_first_not_of(space);
    // Blank text has to leave here, since substr would throw on a start of npos.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

std::optional<double> parseNumber(std::string_view text) {
    text = trimmed(text);
    // std::from_chars accepts a leading minus but no plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12m" is refused. The finite test is needed because
    // from_chars also reads "inf" and "nan".
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Reads a fixed-width run of digits at `at`, moving past it.
std::optional<int> digits(std::string_view text, std::size_t& at, std::size_t count) {
    // `at` moves only on success; on any failure it stays where it was.
    if (at + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    at += count;
    return value;
}

// Steps over `c` if it comes next and otherwise leaves `at` alone, so a caller can ignore the
// result when the character is optional.
bool literal(std::string_view text, std::size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

// "2020-12-18T09:51:47Z", with optional fractions of a second and an optional
// zone offset; GPX times without a zone are UTC. Read in one pass, so no text
// costs more than its length.
std::optional<double> parseTime(std::string_view text) {
    std::size_t at = 0;
    const auto y = digits(text, at, 4);
    if (!y || !literal(text, at, '-')) return std::nullopt;
    const auto mo = digits(text, at, 2);
    if (!mo || !literal(text, at, '-')) return std::nullopt;
    const auto d = digits(text, at, 2);
    if (!d || !literal(text, at, 'T')) return std::nullopt;
    const auto hour = digits(text, at, 2);
    if (!hour || !literal(text, at, ':')) return std::nullopt;
    const auto minute = digits(text, at, 2);
    if (!minute || !literal(text, at, ':')) return std::nullopt;
    const auto second = digits(text, at, 2);
    if (!second) return std::nullopt;

    using namespace std::chrono;
    const year_month_day day{year(*y), month(unsigned(*mo)), std::chrono::day(unsigned(*d))};
    // day.ok() refuses dates such as 30 February. Second 60 is let through for leap seconds and
    // counts as the first second of the next minute.
    if (!day.ok() || *hour > 23 || *minute > 59 || *second > 60) return std::nullopt;
    // Days since 1970 plus the time of day: "1970-01-02T00:01:05Z" gives 86400 + 60 + 5 = 86465.
    double t = double(sys_days(day).time_since_epoch().count()) * 86400.0 + *hour * 3600.0 + *minute * 60.0 + *second;

    if (at < text.size() && text[at] == '.') {
        const std::size_t first = ++at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        // A point with no digits after it, as in "47.Z", is not a time.
        if (at == first) return std::nullopt;
        // Reading the digits behind "0." gives them their scale whatever their count: ".25" adds
        // 0.25 s.
        const std::string fraction = "0." + std::string(text.substr(first, at - first));
        double value = 0;
        std::from_chars(fraction.data(), fraction.data() + fraction.size(), value);
        t += value;
    }
    if (at == text.size()) return t;
    if (text[at] == 'Z') return at + 1 == text.size() ? std::optional<double>(t) : std::nullopt;
    if (text[at] != '+' && text[at] != '-') return std::nullopt;
    const int sign = text[at++] == '-' ? -1 : 1;
    const auto zh = digits(text, at, 2);
    if (!zh) return std::nullopt;
    // The colon is optional, so "+0130" and "+01:30" both pass, but the minutes are required.
    literal(text, at, ':');
    const auto zm = digits(text, at, 2);
    if (!zm || at != text.size() || *zh > 23 || *zm > 59) return std::nullopt;
    // The offset is taken away to reach UTC: 09:00+02:00 becomes 07:00, and 09:00-02:00 becomes
    // 11:00.
    return t - sign * (*zh * 3600.0 + *zm * 60.0);
}

// Outside text quoted in a message, cut short: a message names the fault, it does not echo the file.
std::string shortened(std::string_view text) {
    constexpr std::size_t kLongest = 60;
    if (text.size() <= kLongest) return std::string(text);
    return std::string(text.substr(0, kLongest)) + "...";
}

[[noreturn]] void fail(const std::string& where, const std::string& what) { throw GpxError(where + ": " + what); }

// The number in an optional child element; nothing when the element is absent.
std::optional<double> numberIn(const pugi::xml_node& point, std::string_view name, const std::string& where) {
    auto element = child(point, name);
    // Absent and malformed differ: a missing element gives nothing, while an empty or unreadable
    // one throws.
    if (!element) return std::nullopt;
    auto value = parseNumber(element.child_value());
    if (!value) fail(where, "<" + std::string(name) + "> \"" + shortened(element.child_value()) + "\" is not a number");
    return value;
}

double coordinate(const pugi::xml_node& point, const char* name, double limit, const std::string& where) {
    auto attribute = point.attribute(name);
    if (!attribute) fail(where, std::string("has no ") + name);
    auto value = parseNumber(attribute.value());
    // The limit itself is allowed: a latitude of 90 passes and 90.5 throws.
    if (!value || std::abs(*value) > limit)
        fail(where, std::string(name) + " \"" + shortened(attribute.value()) + "\" is not a valid coordinate");
    return *value;
}

CLLocationAccuracy horizontalAccuracy(const pugi::xml_node& point, const std::string& where) {
    auto fix = child(point, "fix");
    // Tested first, so "none" gives -1 even when the point also states a dilution.
    if (fix && std::string_view(trimmed(fix.child_value())) == "none") return -1;
    // An hdop of 1.5 gives 7.5 m. pdop is not even read when hdop is present.
    if (auto hdop = numberIn(point, "hdop", where)) return *hdop * GpxTrackSource::kMetersPerDop;
    if (auto pdop = numberIn(point, "pdop", where)) return *pdop * GpxTrackSource::kMetersPerDop;
    return GpxTrackSource::kDefaultAccuracy;
}

// Kept small: a long track holds a million of them. The time's text is a
// view into the parsed document, which outlives them.
struct TimedPoint {
    CLLocation fix;
    std::size_t number;  // among the file's track points, timed or not
    std::string_view timeText;
};

bool dayApart(const TimedPoint& a, const TimedPoint& b) {
    // Strictly more than the limit and in either direction, so times exactly one day apart still
    // agree.
    return std::abs(a.fix.timestamp().timeIntervalSinceDate(b.fix.timestamp())) > GpxTrackSource::kOutlierSeconds;
}

// A point whose time is far from both its neighbours in the file is a clock
// fault, not a drive. An end point has one neighbour; it counts as odd when
// that neighbour agrees with the point after it.
bool isOutlier(const std::vector<TimedPoint>& points, std::size_t i) {
    const std::size_t n = points.size();
    // With fewer than three points nothing can show which of two distant times is the odd one.
    if (n < 3) return false;
    // Days 0, 10, 10 make the first point odd; with days 0, 10, 20 it is kept, as its neighbour
    // agrees with nobody either.
    if (i == 0) return dayApart(points[0], points[1]) && !dayApart(points[1], points[2]);
    if (i == n - 1) return dayApart(points[n - 1], points[n - 2]) && !dayApart(points[n - 2], points[n - 3]);
    // Both sides must be far away, so neighbouring points that agree with each other are kept even
    // if the rest of the track is distant.
    return dayApart(points[i], points[i - 1]) && dayApart(points[i], points[i + 1]);
}

std::shared_ptr<GpxTrackSource> parse(const pugi::xml_document& doc, const std::string& name) {
    auto root = doc.document_element();
    if (!root || localName(root) != "gpx")
        fail(name, "not a GPX file (root element <" + shortened(root ? root.name() : "") + ">)");
    // A missing attribute reads as an empty string and is refused like any other version.
    std::string version = root.attribute("version").value();
    if (version != "1.0" && version != "1.1") fail(name, "unsupported GPX version \"" + shortened(version) + "\"");

    std::vector<TimedPoint> points;
    std::size_t index = 0, untimed = 0;
    for (auto trk : root.children()) {
        if (localName(trk) != "trk") continue;
        for (auto seg : trk.children()) {
            if (localName(seg) != "trkseg") continue;
            for (auto point : seg.children()) {
                if (localName(point) != "trkpt") continue;
                // Untimed points are numbered too, so the number in a message is the point's place
                // in the file.
                const std::string where = name + ": track point " + std::to_string(++index);
                const double lat = coordinate(point, "lat", 90, where);
                const double lon = coordinate(point, "lon", 180, where);
                auto timeNode = child(point, "time");
                // Looked up after the coordinates, so a point without a time still fails the file
                // if its lat or lon is bad.
                if (!timeNode) {
                    ++untimed;
                    continue;
                }
                const std::string_view timeText = trimmed(timeNode.child_value());
                // Checked before parsing, which also lets the message below quote the text in
                // full.
                if (timeText.size() > GpxTrackSource::kLongestTimeText)
                    fail(where, "<time> of " + std::to_string(timeText.size()) +
                                    " characters is longer than any date");
                auto time = parseTime(timeText);
                if (!time) fail(where, "<time> \"" + std::string(timeText) + "\" is not a UTC date");
                auto vdop = numberIn(point, "vdop", where);
                points.push_back(TimedPoint{
                    CLLocation(CLLocationCoordinate2D{lat, lon}, numberIn(point, "ele", where).value_or(0),
                               horizontalAccuracy(point, where), vdop ? *vdop * GpxTrackSource::kMetersPerDop : -1.0,
                               numberIn(point, "course", where).value_or(-1),
                               numberIn(point, "speed", where).value_or(-1), NSDate::dateWithTimeIntervalSince1970(*time)),
                    index, timeText});
            }
        }
    }
    if (points.empty()) fail(name, "has no track points with a time");

    std::vector<CLLocation> fixes;
    fixes.reserve(points.size());
    std::vector<std::string> skipped;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Judged against `points`, which stays whole during this pass, so leaving one point out
        // does not change the verdict on the next.
        if (isOutlier(points, i))
            skipped.push_back(name + ": track point " + std::to_string(points[i].number) + ": <time> \"" +
                              std::string(points[i].timeText) +
                              "\" is more than a day from the points before and after it; the point is skipped");
        else
            fixes.push_back(points[i].fix);
    }
    return std::make_shared<GpxTrackSource>(std::move(fixes), version, untimed, std::move(skipped));
}

// Parsed in place: the document's texts stay in `text`, not in a copy of it.
std::shared_ptr<GpxTrackSource> parseBuffer(std::string& text, const std::string& name) {
    pugi::xml_document doc;
    // pugixml writes into the buffer and keeps pointing at it without owning it, so `text` must
    // not change or go away while `doc` is in use.
    auto result = doc.load_buffer_inplace(text.data(), text.size());
    if (!result)
        fail(name, std::string("not well-formed XML (") + result.description() + " at offset " +
                       std::to_string(result.offset) + ")");
    // The returned source holds fixes and strings of its own, so it does not depend on the buffer
    // or the document.
    return parse(doc, name);
}

}  // namespace

std::shared_ptr<GpxTrackSource> GpxTrackSource::fromFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(path.string(), "cannot be read");
    // Read into one buffer (a stream's buffer and a copy of it were two).
    std::string text;
    // The size only serves to reserve memory; if it cannot be had, the text grows as it is read.
    std::error_code unknown;
    if (const auto size = std::filesystem::file_size(path, unknown); !unknown) text.reserve(size);
    // The last read usually comes up short and fails, but its bytes still count: a file of 70000
    // bytes arrives as 65536 and then 4464.
    char block[1 << 16];
    while (in.read(block, sizeof block) || in.gcount() > 0) text.append(block, static_cast<std::size_t>(in.gcount()));
    // The end of the file sets only the eof and fail bits, so bad() singles out a real read error.
    if (in.bad()) fail(path.string(), "cannot be read");
    return parseBuffer(text, path.string());
}

std::shared_ptr<GpxTrackSource> GpxTrackSource::fromString(std::string_view text) {
    // Parsing in place writes into its input, which a string_view does not allow.
    std::string copy(text);
    return parseBuffer(copy, "GPX text");
}
