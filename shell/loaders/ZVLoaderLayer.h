#pragma once
#include <memory>

#include "platform/ui/CAReplicatorLayer.h"

class CAShapeLayer;
struct ZVCustomLoaderData;

// A ring of dots, one dot replicated round the ring, turning once a second.
class ZVLoaderLayer : public CAReplicatorLayer {
public:
    static constexpr const char* kRotationKey = "rotationAnimation";

    static std::shared_ptr<ZVLoaderLayer> create(const ZVCustomLoaderData& data);

    // A turn of `layer` by rotations x 2 pi x duration over `duration` seconds,
    // adding up; for ever unless `repeat` is 0.
    static void runSpinAnimationOnView(const std::shared_ptr<CALayer>& layer, double duration, double rotations,
                                       float repeat);

    std::shared_ptr<CAShapeLayer> dot() const;
};
