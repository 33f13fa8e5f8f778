/*
 * Hands a border colour through to the layer and, on reading, wraps the layer's value in a
 * separate colour object.
 */
#include "shell/controls/CALayerUIColor.h"

#include "platform/ui/CALayer.h"

void CALayerUIColor::setBorderUIColor(CALayer& layer, const std::shared_ptr<UIColor>& color) {
    layer.setBorderColor(color);
}

std::shared_ptr<UIColor> CALayerUIColor::borderUIColor(const CALayer& layer) {
    const auto& color = layer.borderColor();
    return color ? std::make_shared<UIColor>(*color) : nullptr;
}
