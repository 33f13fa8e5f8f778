#pragma once
#include <memory>

class GMSMapView;
class GMSMyLocationObservation;

// Centres a map once on the user's first reported position (zoom 12) while
// the trip shown has no located place. Observes the map's "myLocation" through
// one token: added once, removed once, and gone with the map's owner.
class MyLocationFollower {
public:
    static constexpr float kFollowZoom = 12;

    // Waits for the next first position: registers the observation unless it
    // is registered already.
    void follow(const std::shared_ptr<GMSMapView>& map);
    // Ends the observation; calling it again, or before any follow, does nothing.
    void stop();
    bool isObserving() const;
    bool firstLocationUpdate() const { return firstLocationUpdate_; }

private:
    std::shared_ptr<GMSMyLocationObservation> observation_;
    bool firstLocationUpdate_ = false;
};
