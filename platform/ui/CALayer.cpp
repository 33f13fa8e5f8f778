/*
 * Keeps the layer tree, the frame geometry and the list of animations on a layer. A parent owns
 * its sublayers and they point back weakly, so inserting and removing must change both sides
 * together. Added animations sit in running_ until a timer finishes them or they are removed, and
 * their delegates are told through the main run loop.
 */
#include "platform/ui/CALayer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/CAPresentation.h"
#include "platform/ui/UIView.h"

namespace {
constexpr std::size_t kAddedAnimationsKept = 64;
}

CALayer::~CALayer() {
    for (auto& sublayer : sublayers_) sublayer->superlayer_.reset();
}

CGRect CALayer::frame() const {
    // The frame is the box around the transformed bounds, centred on position_. A layer of 100 by
    // 50 at (100, 100), turned a quarter, has the frame (75, 50, 50, 100).
    CGRect centred =
        CGRectMake(-bounds_.size.width / 2, -bounds_.size.height / 2, bounds_.size.width, bounds_.size.height);
    CGRect box = CGRectApplyAffineTransform(centred, transform_);
    return CGRectOffset(box, position_.x, position_.y);
}

void CALayer::setFrame(CGRect frame) {
    CGRect f = CGRectStandardize(frame);
    position_ = CGPointMake(CGRectGetMidX(f), CGRectGetMidY(f));
    bounds_.size = f.size;
}

bool CALayer::isAncestorOrSelf(const CALayer* layer) const {
    for (const CALayer* l = this; l; l = l->superlayer_.lock().get())
        if (l == layer) return true;
    return false;
}

void CALayer::addSublayer(const std::shared_ptr<CALayer>& layer) { insertSublayer(layer, sublayers_.size()); }

void CALayer::insertSublayer(const std::shared_ptr<CALayer>& layer, std::size_t index) {
    if (!layer) return;
    // Parents own their sublayers, so a loop in the tree would never be freed and the walk up the
    // parents would not end.
    if (isAncestorOrSelf(layer.get())) throw std::invalid_argument("a layer cannot contain itself or an ancestor");
    // The argument may refer to an element of the very list erased from below, so a copy holds the
    // layer through the move.
    auto keep = layer;
    if (auto old = layer->superlayer_.lock()) {
        auto& siblings = old->sublayers_;
        auto it = std::find(siblings.begin(), siblings.end(), layer);
        if (it != siblings.end()) {
            // Taking the layer out shifts later siblings down by one. Moving A to index 2 in A, B,
            // C gives B, A, C: still in front of C, which was at 2.
            if (old.get() == this && static_cast<std::size_t>(it - siblings.begin()) < index) --index;
            siblings.erase(it);
        }
    }
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    keep->superlayer_ = weak_from_this();
}

void CALayer::removeFromSuperlayer() {
    auto old = superlayer_.lock();
    if (!old) return;
    // The parent may hold the last reference; without this one the layer could be destroyed before
    // superlayer_ is reset.
    auto keep = shared_from_this();
    std::erase(old->sublayers_, keep);
    superlayer_.reset();
}

void CALayer::stopLater(const std::shared_ptr<CAAnimation>& animation) {
    if (!animation->delegate()) return;
    // Posted rather than called, so the delegate does not run in the middle of a change to
    // running_.
    RunLoop::main().post([animation] { animation->delegate()->animationDidStop(animation, false); });
}

void CALayer::addAnimation(const std::shared_ptr<CAAnimation>& animation, const std::string& key) {
    if (!animation) return;
    // A key holds one animation at a time. Those with an empty key can pile up, and
    // removeAnimationForKey cannot reach them.
    if (!key.empty()) removeAnimationForKey(key);
    auto copy = animation->copy();
    // The timer finds its animation by token, because the key may by then belong to a newer one.
    std::uint64_t token = nextToken_++;
    running_.push_back(Running{key, copy, token});
    added_.push_back(AddedAnimation{key, copy, Clock::current().now()});
    if (added_.size() > kAddedAnimationsKept) added_.pop_front();
    if (auto self = weak_from_this().lock()) CAPresentation::layerAnimated(self);

    if (copy->delegate()) RunLoop::main().post([copy] { copy->delegate()->animationDidStart(copy); });
    double active = copy->activeDuration();
    // An animation that repeats for ever gets no timer and stays until it is removed.
    if (std::isfinite(active)) {
        std::weak_ptr<CALayer> weak = weak_from_this();
        RunLoop::main().postAfter(std::max(0.0, copy->beginTime()) + active, [weak, token] {
            if (auto layer = weak.lock()) layer->finishAnimation(token);
        });
    }
}

void CALayer::finishAnimation(std::uint64_t token) {
    auto it = std::find_if(running_.begin(), running_.end(), [&](const Running& r) { return r.token == token; });
    if (it == running_.end()) return;  // removed before its end
    if (it->ended) return;
    auto animation = it->animation;
    // An animation kept after its end stays in running_ and can still be found by key; the mark
    // prevents a second stop message when it is removed later.
    it->ended = true;
    if (animation->isRemovedOnCompletion()) running_.erase(it);
    // Called last, since the delegate may add or remove animations and so change running_.
    if (animation->delegate()) animation->delegate()->animationDidStop(animation, true);
}

std::shared_ptr<CAAnimation> CALayer::animationForKey(const std::string& key) const {
    if (key.empty()) return nullptr;
    for (const auto& r : running_)
        if (r.key == key) return r.animation;
    return nullptr;
}

std::vector<std::string> CALayer::animationKeys() const {
    std::vector<std::string> keys;
    for (const auto& r : running_)
        if (!r.key.empty()) keys.push_back(r.key);
    return keys;
}

void CALayer::removeAnimationForKey(const std::string& key) {
    if (key.empty()) return;
    auto it = std::find_if(running_.begin(), running_.end(), [&](const Running& r) { return r.key == key; });
    if (it == running_.end()) return;
    auto animation = it->animation;
    bool ended = it->ended;
    running_.erase(it);
    if (!ended) stopLater(animation);
}

void CALayer::removeAllAnimations() {
    auto removed = std::move(running_);
    running_.clear();
    for (const auto& r : removed)
        if (!r.ended) stopLater(r.animation);
    if (view_) view_->cancelAnimations();
}
