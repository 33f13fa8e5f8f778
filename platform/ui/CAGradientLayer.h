#pragma once
#include <memory>
#include <vector>

#include "platform/ui/CALayer.h"

// A layer filled with a linear gradient between its colours, from the start
// point to the end point in the unit square of its bounds ((0, 0) top-left).
// Kept as data: the renderer draws it as a plain layer.
class CAGradientLayer : public CALayer {
public:
    static std::shared_ptr<CAGradientLayer> layer() { return std::make_shared<CAGradientLayer>(); }

    const std::vector<std::shared_ptr<UIColor>>& colors() const { return colors_; }
    void setColors(std::vector<std::shared_ptr<UIColor>> colors) { colors_ = std::move(colors); }
    // (0.5, 0) by default.
    CGPoint startPoint() const { return startPoint_; }
    void setStartPoint(CGPoint point) { startPoint_ = point; }
    // (0.5, 1) by default.
    CGPoint endPoint() const { return endPoint_; }
    void setEndPoint(CGPoint point) { endPoint_ = point; }

private:
    std::vector<std::shared_ptr<UIColor>> colors_;
    CGPoint startPoint_{0.5, 0};
    CGPoint endPoint_{0.5, 1};
};
