/*
 * Pairs a path with a stroke colour and width as a map overlay. The path is shared, not copied, so
 * points added later to a mutable path show up here too.
 */
#pragma once
#include <memory>

#include "platform/maps/GMSOverlay.h"
#include "platform/maps/GMSPath.h"
#include "platform/ui/UIColor.h"

// A line along a path.
class GMSPolyline : public GMSOverlay {
public:
    static std::shared_ptr<GMSPolyline> polylineWithPath(std::shared_ptr<GMSPath> path) {
        auto polyline = std::make_shared<GMSPolyline>();
        polyline->path = std::move(path);
        return polyline;
    }

    std::shared_ptr<GMSPath> path;
    std::shared_ptr<UIColor> strokeColor = UIColor::blackColor();
    double strokeWidth = 1;
};
