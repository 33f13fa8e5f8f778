#pragma once
#include "platform/maps/GMSCameraPosition.h"
#include "platform/maps/GMSCoordinateBounds.h"
#include "platform/ui/UIGeometry.h"

// A change of camera, worked out against the map it is applied to.
class GMSCameraUpdate {
public:
    // The camera that shows the whole box inside the view less `padding`
    // points on every side (and never less than a marker's pin needs above
    // and beside it), as close as the zoom range allows.
    static GMSCameraUpdate fitBounds(const GMSCoordinateBounds& bounds, CGFloat padding);
    static GMSCameraUpdate setCamera(const GMSCameraPosition& camera);
    static GMSCameraUpdate setTarget(CLLocationCoordinate2D target, float zoom);

    // The camera after this update on a map of `size` points now at `current`
    // whose edges `covered` are hidden under other views (the map's padding):
    // the box is fitted into the rest. An invalid box leaves the camera as it
    // is; a view no larger than the padding fits the box inside what its pins need.
    GMSCameraPosition cameraForMap(CGSize size, const GMSCameraPosition& current,
                                   UIEdgeInsets covered = UIEdgeInsetsZero) const;

private:
    enum class Kind { Fit, Set };
    Kind kind_ = Kind::Set;
    GMSCoordinateBounds bounds_;
    CGFloat padding_ = 0;
    GMSCameraPosition camera_;
};
