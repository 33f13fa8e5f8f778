/*
 * Keeps the links between a map, its overlays and its location observers. The map owns its
 * overlays and each points back weakly; setMap changes both sides through detach and attach.
 * Observations are held weakly, so the caller's token decides how long they last.
 */
#include "platform/maps/GMSMapView.h"

#include <algorithm>

#include "platform/location/CLLocation.h"

void GMSOverlay::setMap(const std::shared_ptr<GMSMapView>& map) {
    auto self = shared_from_this();  // stays alive while it moves between maps
    if (auto old = map_.lock()) old->detach(this);
    map_.reset();
    // Setting the map an overlay is already on moves it to the end of the order, since it was
    // detached first. A null map just leaves it off.
    if (map) map->attach(self);
}

void GMSMapView::attach(const std::shared_ptr<GMSOverlay>& overlay) {
    overlay->map_ = std::static_pointer_cast<GMSMapView>(shared_from_this());
    overlays_.push_back(overlay);
}

void GMSMapView::detach(const GMSOverlay* overlay) {
    std::erase_if(overlays_, [overlay](const auto& o) { return o.get() == overlay; });
}

void GMSMapView::clear() {
    // The local vector keeps the overlays alive until their back pointers are reset, and by then
    // the map's own list is already empty.
    auto overlays = std::move(overlays_);
    overlays_.clear();
    for (auto& overlay : overlays) overlay->map_.reset();
}

std::vector<std::shared_ptr<GMSMarker>> GMSMapView::markers() const {
    std::vector<std::shared_ptr<GMSMarker>> result;
    for (const auto& overlay : overlays_)
        if (auto marker = std::dynamic_pointer_cast<GMSMarker>(overlay)) result.push_back(marker);
    return result;
}

std::vector<std::shared_ptr<GMSPolyline>> GMSMapView::polylines() const {
    std::vector<std::shared_ptr<GMSPolyline>> result;
    for (const auto& overlay : overlays_)
        if (auto polyline = std::dynamic_pointer_cast<GMSPolyline>(overlay)) result.push_back(polyline);
    return result;
}

void GMSMyLocationObservation::remove() {
    auto map = map_.lock();
    map_.reset();
    observer_ = nullptr;
    // When the destructor calls this, the map's weak pointer to this object has already expired,
    // so the expired test is what drops the entry.
    if (map) std::erase_if(map->observations_, [this](const auto& o) { return o.expired() || o.lock().get() == this; });
}

std::shared_ptr<GMSMyLocationObservation> GMSMapView::addMyLocationObserver(GMSMyLocationObservation::Observer observer) {
    auto observation = std::make_shared<GMSMyLocationObservation>();
    observation->map_ = std::static_pointer_cast<GMSMapView>(shared_from_this());
    observation->observer_ = std::move(observer);
    observations_.push_back(observation);
    return observation;
}

std::size_t GMSMapView::myLocationObserverCount() const {
    return static_cast<std::size_t>(std::count_if(observations_.begin(), observations_.end(),
                                                  [](const auto& o) { return !o.expired(); }));
}

void GMSMapView::reportMyLocation(const std::shared_ptr<CLLocation>& location) {
    // A position that comes while the dot is off is dropped, not saved for later.
    if (!myLocationEnabled_) return;
    auto old = std::move(myLocation_);
    myLocation_ = location;
    // Copied: an observer may remove itself or others while it runs.
    auto observations = observations_;
    // An observation removed by an earlier observer in this round has lost its function or its
    // token, and is skipped.
    for (const auto& weak : observations)
        if (auto observation = weak.lock(); observation && observation->observer_) {
            // remove() clears the stored function, so a copy is called: an observer that removes
            // itself must not destroy the function it is running in.
            auto observer = observation->observer_;
            observer(myLocation_, old);
        }
}
