#pragma once
#include <functional>
#include <memory>

#include "platform/ui/UIGeometry.h"

class CGContext;
class UIImage;

// Draws into a new transparent bitmap of a size in points at a scale (pixels
// per point) and hands it back as an image of that scale.
class UIGraphicsImageRenderer {
public:
    UIGraphicsImageRenderer(CGSize size, CGFloat scale);

    // Nullptr when the size or scale is not positive or the bitmap would be
    // too large. The context's units are points.
    std::shared_ptr<UIImage> imageWithActions(const std::function<void(CGContext&)>& actions) const;

private:
    CGSize size_;
    CGFloat scale_;
};
