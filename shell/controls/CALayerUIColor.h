#pragma once
#include <memory>

class CALayer;
class UIColor;

// A layer's border colour read and written as a colour object.
struct CALayerUIColor {
    static void setBorderUIColor(CALayer& layer, const std::shared_ptr<UIColor>& color);
    // A new colour object with the border's components; nullptr when there is no border colour.
    static std::shared_ptr<UIColor> borderUIColor(const CALayer& layer);
};
