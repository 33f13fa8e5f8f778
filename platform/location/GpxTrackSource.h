#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/location/LocationSource.h"

// A track file that cannot be read as a GPX 1.0 or 1.1 track; the message says
// what and where.
class GpxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The track points (<trk>/<trkseg>/<trkpt>) of a GPX 1.0 or 1.1 file as fixes.
// Per point: lat and lon (required), <time> (points without one are left out
// and counted: they cannot be replayed), <ele>, <speed> and <course> where
// present. Horizontal accuracy: <hdop> x 5 m, else <pdop> x 5 m, else
// kDefaultAccuracy; a point whose <fix> is "none" gets -1 (invalid), as the
// device reports a fix it does not trust. Waypoints and routes are ignored.
// A point whose time lies more than kOutlierSeconds from the points before and
// after it in the file (a receiver's clock fault) is left out and reported.
class GpxTrackSource : public LocationSource {
public:
    // User-equivalent range error of a consumer receiver: metres per unit of dilution.
    static constexpr double kMetersPerDop = 5.0;
    // For files that state no precision: what a phone reports for a clear-sky fix.
    static constexpr CLLocationAccuracy kDefaultAccuracy = 10.0;
    // The longest <time> text read: a full date with nanoseconds and a zone
    // offset is 35 characters; anything past this is no date.
    static constexpr std::size_t kLongestTimeText = 64;
    // How far a point's time may lie from both its neighbours' (one day).
    static constexpr double kOutlierSeconds = 86400;

    // Throw GpxError for an unreadable file, XML that is not well formed, a root
    // other than <gpx> version 1.0 or 1.1, a point with a missing or bad lat, lon,
    // time or number, a <time> longer than kLongestTimeText, or no timed track
    // point at all.
    static std::shared_ptr<GpxTrackSource> fromFile(const std::filesystem::path& path);
    static std::shared_ptr<GpxTrackSource> fromString(std::string_view text);

    GpxTrackSource(std::vector<CLLocation> fixes, std::string version, std::size_t untimedPoints,
                   std::vector<std::string> skippedPoints = {})
        : LocationSource(std::move(fixes)),
          version_(std::move(version)),
          untimedPoints_(untimedPoints),
          skippedPoints_(std::move(skippedPoints)) {}

    // "1.0" or "1.1".
    const std::string& version() const { return version_; }
    // Track points left out because they have no <time>.
    std::size_t untimedPointCount() const { return untimedPoints_; }
    // One line per point left out for its odd time: where it is and why.
    const std::vector<std::string>& skippedPoints() const { return skippedPoints_; }

private:
    std::string version_;
    std::size_t untimedPoints_ = 0;
    std::vector<std::string> skippedPoints_;
};
