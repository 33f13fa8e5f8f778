#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CAAnimation.h"
#include "platform/ui/CGAffineTransform.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIGeometry.h"

class UIView;

// The drawing record of a view (or a free-standing layer): where it sits
// (position, bounds, transform: the view's centre, bounds and transform live
// here), how its box is drawn (corners, border, shadow, clipping) and the
// animations running on it. Sublayers are only the layers added directly;
// a view's subviews are not listed among its layer's sublayers.
class CALayer : public std::enable_shared_from_this<CALayer> {
public:
    CALayer() = default;
    virtual ~CALayer();
    CALayer(const CALayer&) = delete;
    CALayer& operator=(const CALayer&) = delete;

    static std::shared_ptr<CALayer> layer() { return std::make_shared<CALayer>(); }

    // The view this layer draws, or nullptr for a free-standing layer.
    UIView* owningView() const { return view_; }

    // Geometry; the transform turns and scales about the position.
    CGPoint position() const { return position_; }
    void setPosition(CGPoint position) { position_ = position; }
    CGRect bounds() const { return bounds_; }
    void setBounds(CGRect bounds) { bounds_ = bounds; }
    CGAffineTransform affineTransform() const { return transform_; }
    void setAffineTransform(CGAffineTransform transform) { transform_ = transform; }
    // The bounding box of the transformed bounds around the position.
    CGRect frame() const;
    // Moves the position to the frame's middle and gives the bounds its size.
    void setFrame(CGRect frame);

    float opacity() const { return opacity_; }
    void setOpacity(float opacity) { opacity_ = opacity; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    const std::shared_ptr<UIColor>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::shared_ptr<UIColor> color) { backgroundColor_ = std::move(color); }

    CGFloat cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(CGFloat radius) { cornerRadius_ = radius; }
    CGFloat borderWidth() const { return borderWidth_; }
    void setBorderWidth(CGFloat width) { borderWidth_ = width; }
    // Opaque black by default.
    const std::shared_ptr<UIColor>& borderColor() const { return borderColor_; }
    void setBorderColor(std::shared_ptr<UIColor> color) { borderColor_ = std::move(color); }
    // Opaque black by default; the shadow shows only with an opacity above 0.
    const std::shared_ptr<UIColor>& shadowColor() const { return shadowColor_; }
    void setShadowColor(std::shared_ptr<UIColor> color) { shadowColor_ = std::move(color); }
    // (0, -3) by default.
    CGSize shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(CGSize offset) { shadowOffset_ = offset; }
    float shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(float opacity) { shadowOpacity_ = opacity; }
    // 3 by default.
    CGFloat shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(CGFloat radius) { shadowRadius_ = radius; }
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks) { masksToBounds_ = masks; }
    const std::shared_ptr<CALayer>& mask() const { return mask_; }
    void setMask(std::shared_ptr<CALayer> mask) { mask_ = std::move(mask); }

    // Sublayers, back to front. Adding a layer takes it from its old superlayer;
    // a layer cannot contain itself or an ancestor (std::invalid_argument).
    const std::vector<std::shared_ptr<CALayer>>& sublayers() const { return sublayers_; }
    std::shared_ptr<CALayer> superlayer() const { return superlayer_.lock(); }
    void addSublayer(const std::shared_ptr<CALayer>& layer);
    // An index past the end appends.
    void insertSublayer(const std::shared_ptr<CALayer>& layer, std::size_t index);
    void removeFromSuperlayer();

    // Animations. Adding copies `animation`; it ends on the main run loop's clock
    // after its active duration (never, when it repeats for ever), tells its
    // delegate `animationDidStop(…, true)` and is dropped. Adding under a key in
    // use replaces the animation there, which stops with finished = false, as
    // do removed ones; those calls come on a later turn. A null animation is ignored.
    void addAnimation(const std::shared_ptr<CAAnimation>& animation, const std::string& key);
    // The running animation under `key` (the layer's copy), or nullptr.
    std::shared_ptr<CAAnimation> animationForKey(const std::string& key) const;
    // Keys of the running animations, oldest first (animations added without a key are not listed).
    std::vector<std::string> animationKeys() const;
    // Removing also cancels the view animations of the view this layer draws.
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();

    // Every animation added to this layer (the layer's copies), oldest first, for
    // tests and the renderer; keeps the last 64.
    struct AddedAnimation {
        std::string key;
        std::shared_ptr<CAAnimation> animation;
        double addedAt = 0;  // clock time
    };
    const std::deque<AddedAnimation>& addedAnimations() const { return added_; }

private:
    friend class UIView;
    struct Running {
        std::string key;
        std::shared_ptr<CAAnimation> animation;
        std::uint64_t token = 0;
        bool ended = false;  // kept after its end (not removed on completion)
    };
    void finishAnimation(std::uint64_t token);
    static void stopLater(const std::shared_ptr<CAAnimation>& animation);
    bool isAncestorOrSelf(const CALayer* layer) const;

    UIView* view_ = nullptr;  // cleared by the view when it goes
    CGPoint position_;
    CGRect bounds_;
    CGAffineTransform transform_ = CGAffineTransformIdentity;
    float opacity_ = 1;
    bool hidden_ = false;
    std::shared_ptr<UIColor> backgroundColor_;
    CGFloat cornerRadius_ = 0;
    CGFloat borderWidth_ = 0;
    std::shared_ptr<UIColor> borderColor_ = UIColor::blackColor();
    std::shared_ptr<UIColor> shadowColor_ = UIColor::blackColor();
    CGSize shadowOffset_{0, -3};
    float shadowOpacity_ = 0;
    CGFloat shadowRadius_ = 3;
    bool masksToBounds_ = false;
    std::shared_ptr<CALayer> mask_;
    std::vector<std::shared_ptr<CALayer>> sublayers_;
    std::weak_ptr<CALayer> superlayer_;
    std::vector<Running> running_;
    std::uint64_t nextToken_ = 1;
    std::deque<AddedAnimation> added_;
};
