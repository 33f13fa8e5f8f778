#include "app/replay/SampleDrive.h"

#include "platform/location/GreatCircle.h"

namespace {
constexpr CLLocationAccuracy kAccuracy = 5.0;  // a good fix under open sky

// One piece of the morning: parked for a while, or driving one straight leg.
struct Segment {
    double seconds;       // parked: how long
    double bearing = 0;   // driving: which way
    double meters = 0;    // driving: how far
    double speed = 0;     // driving: metres per second
};

Segment park(double seconds) { return {seconds}; }
Segment leg(double bearing, double meters, double speed) { return {meters / speed, bearing, meters, speed}; }

const std::vector<Segment>& morning() {
    static const std::vector<Segment> segments = {
        park(240),
        // Home to the office, with a red light on the way.
        leg(90, 1200, 12), park(45), leg(0, 2500, 15), leg(45, 3000, 20), leg(90, 800, 10),
        park(1200),
        // Round the corner for a coffee: a few hundred metres at walking-pace traffic.
        leg(180, 400, 7),
        park(600),
        // Out of town on the highway, with a slow stretch through road works.
        leg(270, 2000, 14), leg(225, 9000, 25), leg(225, 1500, 9), leg(200, 12000, 27), leg(270, 1500, 12),
        park(900),
    };
    return segments;
}

const CLLocationCoordinate2D kHome{39.7817, -89.6501};
}  // namespace

namespace SampleDrive {
double duration() {
    return fixes(NSDate()).back().timestamp().timeIntervalSince1970();
}

std::vector<CLLocation> fixes(NSDate start) {
    std::vector<CLLocation> out;
    CLLocationCoordinate2D at = kHome;
    double t = 0;           // seconds since start of the current fix
    double segmentStart = 0;
    auto addFix = [&](CLLocationCoordinate2D where, double second) {
        out.emplace_back(where, 0, kAccuracy, -1, -1, -1, start.dateByAddingTimeInterval(second));
    };
    for (const auto& segment : morning()) {
        const double segmentEnd = segmentStart + segment.seconds;
        const CLLocationCoordinate2D from = at;
        for (; t < segmentEnd; t += 1) {
            const double travelled = segment.speed * (t - segmentStart);
            addFix(segment.meters > 0 ? GreatCircle::destination(from, segment.bearing, travelled) : from, t);
        }
        if (segment.meters > 0) at = GreatCircle::destination(from, segment.bearing, segment.meters);
        segmentStart = segmentEnd;
    }
    addFix(at, t);
    return out;
}
}  // namespace SampleDrive
