#pragma once
#include <map>
#include <string>
#include <vector>

// Two successive lists of points ("latitude" and "longitude" entries) and the
// distance between them that lies closest to the mean of all their pairwise
// distances. Nothing in the application makes one yet.
class LocationStatistics {
public:
    using Point = std::map<std::string, double>;

    // The current list becomes the previous one and `list` the current one.
    void updateLocations(const std::vector<Point>& list);
    // Takes `list` as the current list; 0 while either list is empty, else the
    // great-circle distance (metres) of a (previous, current) pair closest to
    // the mean of all of them, the earliest of equals.
    double findBestDistance(const std::vector<Point>& list);

    std::vector<Point> prevLocationList_;
    std::vector<Point> currentLocationList_;
};

// The trip a screen starts with: its identifier, its name and whether it is tracked automatically.
struct DefaultTripData {
    std::string trip_id_;
    std::string trip_name_;
    bool isAutoTrack_ = false;
};
