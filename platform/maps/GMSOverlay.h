#pragma once
#include <memory>

class GMSMapView;

// Something drawn on a map. The map holds its overlays; an overlay knows its
// map weakly. Setting another map moves it there; nullptr takes it off.
class GMSOverlay : public std::enable_shared_from_this<GMSOverlay> {
public:
    virtual ~GMSOverlay() = default;

    std::shared_ptr<GMSMapView> map() const { return map_.lock(); }
    void setMap(const std::shared_ptr<GMSMapView>& map);

private:
    friend class GMSMapView;
    std::weak_ptr<GMSMapView> map_;
};
