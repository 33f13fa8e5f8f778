/*
 * Moves a map's camera to the first non-null location it reports, then ignores later ones until
 * follow() is called again.
 */
#include "trips/maps/MyLocationFollower.h"

#include "platform/location/CLLocation.h"
#include "platform/maps/GMSMapView.h"

void MyLocationFollower::follow(const std::shared_ptr<GMSMapView>& map) {
    // Cleared before the early return, so calling follow() during a live observation re-arms the
    // registered callback instead of adding a second one.
    firstLocationUpdate_ = false;
    if (!map || isObserving()) return;
    std::weak_ptr<GMSMapView> weakMap = map;
    // The follower lives in its view, which holds the token: the token goes first.
    observation_ = map->addMyLocationObserver([this, weakMap](const std::shared_ptr<CLLocation>& location,
                                                              const std::shared_ptr<CLLocation>&) {
        auto target = weakMap.lock();
        // A null location leaves the flag unset, so the next real one still counts as the first.
        if (firstLocationUpdate_ || !location || !target) return;
        firstLocationUpdate_ = true;
        target->setCamera(GMSCameraPosition::cameraWithTarget(location->coordinate(), kFollowZoom));
    });
}

void MyLocationFollower::stop() {
    if (observation_) observation_->remove();
    observation_.reset();
}

bool MyLocationFollower::isObserving() const { return observation_ && observation_->isActive(); }
