/*
 * Holds the checks the recording readers share, so that a bad text, time or position ends in a
 * TrackFileError that says where it was found.
 */
#include "app/recordings/TrackFileSupport.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/foundation/NSDateFormatter.h"

std::string trackFileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw TrackFileError(path.string() + ": cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail state of `text`, not `in`, so it comes back as an empty string
    // for the parser to judge.
    if (in.bad()) throw TrackFileError(path.string() + ": cannot be read");
    return text.str();
}

NSDateFormatter utcFormatter(const std::string& pattern) {
    NSDateFormatter formatter;
    formatter.dateFormat = pattern;
    formatter.locale = NSLocale::localeWithLocaleIdentifier("en_US_POSIX");
    formatter.timeZone = NSTimeZone::GMT();
    return formatter;
}

NSDate trackTimestamp(const std::string& text, const std::string& pattern, const std::string& where) {
    const auto date = utcFormatter(pattern).dateFromString(text);
    if (!date) throw TrackFileError(where + ": time \"" + text + "\" does not match \"" + pattern + "\"");
    return *date;
}

CLLocation trackFix(double latitude, double longitude, CLLocationAccuracy accuracy, NSDate timestamp,
                    const std::string& where) {
    const CLLocationCoordinate2D coordinate{latitude, longitude};
    if (!CLLocationCoordinate2DIsValid(coordinate) || (latitude == 0 && longitude == 0))
        throw TrackFileError(where + ": no usable position");
    // The negated comparison catches NaN, and the second test infinity.
    if (!(accuracy > 0) || !std::isfinite(accuracy)) throw TrackFileError(where + ": no usable accuracy");
    // The negative vertical accuracy, course and speed mark those values as invalid, by Core
    // Location's convention.
    return CLLocation(coordinate, 0, accuracy, -1, -1, -1, timestamp);
}

double trackNumber(const std::string& text, const std::string& what, const std::string& where) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [last, ec] = std::from_chars(text.data(), end, value);
    // `from_chars` ignores the locale and stops at the first character it cannot use, so "12.5x"
    // leaves `last` short of the end. It also reads "inf" and "nan", hence the finite test.
    if (text.empty() || ec != std::errc() || last != end || !std::isfinite(value))
        throw TrackFileError(where + ": " + what + " \"" + text + "\" is not a number");
    return value;
}
