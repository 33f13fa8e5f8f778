#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/ui/CAAnimation.h"
#include "platform/ui/CGAffineTransform.h"
#include "platform/ui/UIGeometry.h"

class CALayer;
class UIColor;
class UIViewAnimation;

// What a layer shows at a moment on the run loop's clock while animations run
// on it: the model values, as the view animations (from the values their
// blocks replaced) and the layer's own animations carry them at that moment.
// The view animations add up, as on the platform: each adds what is left of
// its way (from − to, shrinking along its curve) to the model value. A
// content transition (a fade) shows the new content coming in from clear.
class CAPresentation {
public:
    struct Look {
        double opacity = 1;
        CGPoint position;
        CGRect bounds;
        CGAffineTransform transform = CGAffineTransformIdentity;
        std::shared_ptr<UIColor> backgroundColor;
    };

    // Gathers the animations running at `now`, once for a whole picture.
    explicit CAPresentation(double now);
    // The layer as shown at that moment (its model values when nothing runs on it).
    Look lookOf(const CALayer& layer) const;

    // Whether an animation runs at `now` on a layer shown in a visible window:
    // the screen then changes with the clock alone.
    static bool animatingOnScreen(double now);
    // Called by the layer when an animation is added to it.
    static void layerAnimated(const std::shared_ptr<CALayer>& layer);

private:
    struct ViewChange {
        const UIViewAnimation* animation;
        std::size_t change;  // index into its changes
        double progress;     // 0 at the start, 1 at the end, along the curve
    };
    double now_;
    std::unordered_map<const CALayer*, std::vector<ViewChange>> viewChanges_;
    std::vector<std::shared_ptr<UIViewAnimation>> running_;  // kept alive while drawing
    std::unordered_map<const CALayer*, double> transitions_;  // a view transition's progress
};
