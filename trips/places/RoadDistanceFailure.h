#pragma once
#include <string>

// What the origin and destination entry says when the road distance could
// not be had: a console line and the text of a "Warning" alert. Codes other
// than the four the directions service names (another code, a network error)
// get a message of their own: they are failures too, never a distance of 0 m.
// A place that cannot be found is an invalid address; two found places with
// no road route between them are not.
// A device without road routing says that road distances need road data.
struct RoadDistanceFailure {
    std::string consoleLine;
    std::string message;

    static RoadDistanceFailure forCode(long code);
    // True the first time it is asked for the directions service's provider
    // in use and, for road data made from the map, its state: the routing is
    // chosen at start-up, so a person is told once a run that there are no
    // road data (or that they are being made, or could not be), not at every trip.
    static bool missingRoadsUntold();
};

// A "Warning" alert with `message` and one "Ok" button, in a window of its own.
void showRoadDistanceWarning(const std::string& message);
// The "Warning" that road data are missing, with "Ok" and "How to set up",
// which shows in plain steps, left-aligned, how a device is given road data:
// where to save a map of the region, the path this run reads it from (the
// application makes its road data of it). Where road data are being made from
// the map, it says so, with "Ok" alone; where they could not be, it says why.
void showMissingRoadDataWarning();
