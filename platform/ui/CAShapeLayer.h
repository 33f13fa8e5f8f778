#pragma once
#include <memory>

#include "platform/ui/CALayer.h"

// A shape for a shape layer: nothing, a rectangle or the oval inside one.
struct CGPath {
    enum class Kind { Empty, Rect, Oval };
    Kind kind = Kind::Empty;
    CGRect rect;

    static CGPath pathWithRect(CGRect rect) { return {Kind::Rect, rect}; }
    static CGPath pathWithOvalInRect(CGRect rect) { return {Kind::Oval, rect}; }
};

// A layer that draws a path, filled and stroked.
class CAShapeLayer : public CALayer {
public:
    static std::shared_ptr<CAShapeLayer> layer() { return std::make_shared<CAShapeLayer>(); }

    const CGPath& path() const { return path_; }
    void setPath(CGPath path) { path_ = path; }
    // Opaque black by default; nullptr fills nothing.
    const std::shared_ptr<UIColor>& fillColor() const { return fillColor_; }
    void setFillColor(std::shared_ptr<UIColor> color) { fillColor_ = std::move(color); }
    // Nothing by default.
    const std::shared_ptr<UIColor>& strokeColor() const { return strokeColor_; }
    void setStrokeColor(std::shared_ptr<UIColor> color) { strokeColor_ = std::move(color); }
    CGFloat lineWidth() const { return lineWidth_; }
    void setLineWidth(CGFloat width) { lineWidth_ = width; }

private:
    CGPath path_;
    std::shared_ptr<UIColor> fillColor_ = UIColor::blackColor();
    std::shared_ptr<UIColor> strokeColor_;
    CGFloat lineWidth_ = 1;
};
