#include "platform/maps/GMSMapView.h"

#include <algorithm>

void GMSOverlay::setMap(const std::shared_ptr<GMSMapView>& map) {
    auto self = shared_from_this();  // stays alive while it moves between maps
    if (auto old = map_.lock()) old->detach(this);
    map_.reset();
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
