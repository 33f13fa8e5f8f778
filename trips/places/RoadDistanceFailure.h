#pragma once
#include <string>

// What the origin and destination entry says when the road distance could
// not be had: a console line and the text of a "Warning" alert. Codes other
// than the four the directions service names (another code, a network error)
// get a message of their own: they are failures too, never a distance of 0 m.
// A device without road routing says how to set it up.
struct RoadDistanceFailure {
    std::string consoleLine;
    std::string message;

    static RoadDistanceFailure forCode(long code);
};

// A "Warning" alert with `message` and one "Ok" button, in a window of its own.
void showRoadDistanceWarning(const std::string& message);
