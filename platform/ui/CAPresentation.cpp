/*
 * Works out what a layer shows at one moment of the clock from its model values and the animations
 * on it. The constructor groups the running view animations by layer and fixes their progress
 * once; lookOf then starts from the model, adds the view changes, applies a dissolve and lets the
 * layer's own animations act on that result in the order they were added. The curve and spring
 * functions turn elapsed time into progress. Separately, a shared list of animated layers, filled
 * by layerAnimated and pruned by animatingOnScreen, helps tell whether the screen still changes
 * with time.
 */
#include "platform/ui/CAPresentation.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/CALayer.h"
#include "platform/ui/CATransition.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIViewAnimation.h"
#include "platform/ui/UIWindow.h"

namespace {

// x(t) and y(t) of a cubic Bézier from (0, 0) to (1, 1); y at the t where x = `x`.
double bezier(double x1, double y1, double x2, double y2, double x) {
    // The end points are fixed at 0 and 1, so only the two middle control values enter, and the
    // same formula serves x and y.
    auto at = [](double p1, double p2, double t) {
        const double u = 1 - t;
        return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
    };
    // Thirty halvings narrow t to about one part in a billion. The search relies on x1 and x2
    // lying within 0...1, as they do for the curves below; outside that range x(t) could turn
    // back.
    double low = 0, high = 1, t = x;
    for (int i = 0; i < 30; ++i) {  // bisection: x(t) rises monotonically
        t = (low + high) / 2;
        (at(x1, x2, t) < x ? low : high) = t;
    }
    return at(y1, y2, t);
}

// Eases a fraction t of the duration. A name that matches none of the tests gets the last curve
// instead of failing.
double timing(const std::string& name, double t) {
    if (name == kCAMediaTimingFunctionLinear) return t;
    if (name == kCAMediaTimingFunctionEaseIn) return bezier(0.42, 0, 1, 1, t);
    if (name == kCAMediaTimingFunctionEaseOut) return bezier(0, 0, 0.58, 1, t);
    if (name == kCAMediaTimingFunctionEaseInEaseOut) return bezier(0.42, 0, 0.58, 1, t);
    return bezier(0.25, 0.1, 0.25, 1, t);
}

double viewCurve(UIViewAnimationOptions options, double t) {
    switch (UIViewAnimationOptionsCurve(options)) {
    case UIViewAnimationOptionCurveEaseIn: return timing(kCAMediaTimingFunctionEaseIn, t);
    case UIViewAnimationOptionCurveEaseOut: return timing(kCAMediaTimingFunctionEaseOut, t);
    case UIViewAnimationOptionCurveLinear: return t;
    default: return timing(kCAMediaTimingFunctionEaseInEaseOut, t);
    }
}

// A damped spring from 0 to 1 over `seconds`, with the initial velocity in
// the whole way per second; stiff enough to come to rest within the time.
double spring(double dampingRatio, double velocity, double seconds, double t) {
    // The lower limit keeps the division by zeta on the next line finite; the upper one treats an
    // overdamped spring as critically damped.
    const double zeta = std::clamp(dampingRatio, 0.05, 1.0);
    const double omega = std::min(6.9 / zeta, 40.0);  // e^(−ζω) ≈ 0.001 at the end
    // t runs from 0 to 1 over the whole duration, so the velocity is rescaled to match: 2 per
    // second over 0.5 seconds becomes 1 per duration.
    const double v0 = velocity * seconds;
    // Critical damping needs its own formula, because `damped` below would be 0 and is a divisor.
    if (zeta >= 1) return 1 - std::exp(-omega * t) * (1 + (omega - v0) * t);
    const double damped = omega * std::sqrt(1 - zeta * zeta);
    return 1 - std::exp(-zeta * omega * t) *
                   (std::cos(damped * t) + (zeta * omega - v0) / damped * std::sin(damped * t));
}

// A layer spring in its own units (mass, stiffness, damping), in seconds.
double layerSpring(const CASpringAnimation& a, double seconds) {
    const double mass = a.mass() > 0 ? a.mass() : 1;
    // The floor on the stiffness keeps omega above 0, and with it the divisors below.
    const double omega = std::sqrt(std::max(a.stiffness(), 1e-6) / mass);
    // The damping is measured against the critical value 2√(stiffness · mass): mass 1, stiffness
    // 100 and damping 10 give omega 10 and zeta 0.5. At zeta 0 the spring swings without dying
    // down.
    const double zeta = std::clamp(a.damping() / (2 * std::sqrt(std::max(a.stiffness(), 1e-6) * mass)), 0.0, 1.0);
    const double v0 = a.initialVelocity();
    if (zeta >= 1) return 1 - std::exp(-omega * seconds) * (1 + (omega - v0) * seconds);
    const double damped = omega * std::sqrt(1 - zeta * zeta);
    return 1 - std::exp(-zeta * omega * seconds) *
                   (std::cos(damped * seconds) + (zeta * omega - v0) / damped * std::sin(damped * seconds));
}

// Reads a number out of an animation value; an unset value or one of another type gives
// `otherwise`, so each caller picks what a missing end means.
double number(const CAValue& value, double otherwise) {
    if (const auto* d = std::get_if<double>(&value)) return *d;
    return otherwise;
}

// Blends the matrix entries one by one, so a turn is not blended by its angle. f may pass 1 when a
// spring overshoots, and the result then goes beyond b.
CGAffineTransform mix(const CGAffineTransform& a, const CGAffineTransform& b, double f) {
    auto lerp = [f](CGFloat x, CGFloat y) { return x + (y - x) * f; };
    return CGAffineTransformMake(lerp(a.a, b.a), lerp(a.b, b.b), lerp(a.c, b.c), lerp(a.d, b.d), lerp(a.tx, b.tx),
                                 lerp(a.ty, b.ty));
}

// A null colour counts as clear: from null to opaque red, f = 0.5 gives red at alpha 0.5.
std::shared_ptr<UIColor> mix(const std::shared_ptr<UIColor>& a, const std::shared_ptr<UIColor>& b, double f) {
    double ar = 0, ag = 0, ab = 0, aa = 0, br = 0, bg = 0, bb = 0, ba = 0;
    if (a) a->getRed(&ar, &ag, &ab, &aa);
    if (b) b->getRed(&br, &bg, &bb, &ba);
    // A clear end takes the other end's hue, so the colour fades rather than greys.
    if (!a || aa == 0) ar = br, ag = bg, ab = bb;
    if (!b || ba == 0) br = ar, bg = ag, bb = ab;
    auto lerp = [f](double x, double y) { return x + (y - x) * f; };
    return UIColor::colorWithRed(lerp(ar, br), lerp(ag, bg), lerp(ab, bb), lerp(aa, ba));
}

// Two null colours are equal, but null and a clear colour object are not. Components must match
// exactly.
bool sameColour(const std::shared_ptr<UIColor>& a, const std::shared_ptr<UIColor>& b) {
    if (a == b) return true;
    if (!a || !b) return false;
    double c[8] = {};
    a->getRed(&c[0], &c[1], &c[2], &c[3]);
    b->getRed(&c[4], &c[5], &c[6], &c[7]);
    return c[0] == c[4] && c[1] == c[5] && c[2] == c[6] && c[3] == c[7];
}

bool sameTransform(const CGAffineTransform& a, const CGAffineTransform& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

// Where a view animation stands at `now`: 0 before it starts (its delay), 1 at its end.
double progressOf(const UIViewAnimation& animation, double now) {
    // For example, with a duration of 2, repeating and autoreversing, 2.5 seconds after the delay
    // gives t = 1.25: pass 1 is odd, so 0.25 turns into 0.75 before the curve is applied. Without
    // the repeat option, t simply stops at 1.
    const double duration = animation.duration();
    const double elapsed = now - animation.startTime() - animation.delay();
    if (elapsed <= 0) return 0;
    double t = duration > 0 ? elapsed / duration : 1;
    if (animation.options() & UIViewAnimationOptionRepeat) {
        const double cycle = std::floor(t);
        t -= cycle;
        if ((animation.options() & UIViewAnimationOptionAutoreverse) && static_cast<long>(cycle) % 2 == 1) t = 1 - t;
    }
    t = std::clamp(t, 0.0, 1.0);
    // A spring animation ignores the curve in its options; missing parameters mean critical
    // damping and a start from rest.
    if (animation.kind() == UIViewAnimation::Kind::Spring)
        return spring(animation.damping().value_or(1), animation.initialVelocity().value_or(0), duration, t);
    return viewCurve(animation.options(), t);
}

// A layer animation at `now`: its time within one pass, the pass's number, or
// nothing when it has not begun or is over.
struct Pass {
    double t;     // 0...1 within the pass, reversed on the way back
    double cycle;
};
std::optional<Pass> passOf(const CALayer::AddedAnimation& added, double now) {
    const CAAnimation& a = *added.animation;
    // The begin time is taken as a delay after the moment of adding, and a negative one counts as
    // none.
    const double local = now - added.addedAt - std::max(0.0, a.beginTime());
    if (local < 0 || local >= a.activeDuration()) return std::nullopt;
    const double d = a.effectiveDuration();
    double phase = local / d;
    double cycle = std::floor(phase);
    double t = phase - cycle;
    if (a.autoreverses()) {
        // Way out and way back together make one cycle. A phase of 3.25 lies in leg 3, which is
        // odd, so t becomes 0.75 and the cycle number 1.
        const bool back = static_cast<long>(cycle) % 2 == 1;
        cycle = std::floor(cycle / 2);
        if (back) t = 1 - t;
    }
    if (const auto* s = dynamic_cast<const CASpringAnimation*>(&a)) {
        // The spring's constants are in real seconds, so the fraction is turned back into time
        // within the pass.
        t = layerSpring(*s, t * d);
    } else {
        t = timing(a.timingFunction(), t);
    }
    return Pass{t, cycle};
}

// Whether the layer animation is still the layer's own (not replaced or removed) and not over.
bool stillRunning(const CALayer& layer, const CALayer::AddedAnimation& added, double now) {
    // The layer's record also holds animations since replaced or removed, so a keyed one counts
    // only while the layer still has that same object under its key. Those without a key cannot be
    // looked up and are judged by time alone. One still waiting for its begin time counts as
    // running.
    if (!added.key.empty() && layer.animationForKey(added.key) != added.animation) return false;
    const CAAnimation& a = *added.animation;
    return now - added.addedAt < std::max(0.0, a.beginTime()) + a.activeDuration();
}

void applyLayerAnimation(CAPresentation::Look& look, const CALayer::AddedAnimation& added, const Pass& pass) {
    if (const auto* transition = dynamic_cast<const CATransition*>(added.animation.get())) {
        (void)transition;
        // Multiplying keeps any fade already in the look: at half way, an opacity of 0.8 shows as
        // 0.4.
        look.opacity *= std::clamp(pass.t, 0.0, 1.0);
        return;
    }
    const auto* basic = dynamic_cast<const CABasicAnimation*>(added.animation.get());
    if (!basic) return;
    const std::string& key = basic->keyPath();
    if (key == "opacity") {
        // A missing end falls back to the look built so far, which already holds the view
        // animations and earlier layer animations, not to the bare model value.
        const double from = number(basic->fromValue(), look.opacity), to = number(basic->toValue(), look.opacity);
        look.opacity = from + (to - from) * pass.t;
    } else if (key == "transform.rotation.z" || key == "transform.rotation") {
        const double from = number(basic->fromValue(), 0), to = number(basic->toValue(), 0);
        // A cumulative rotation goes on from where the last cycle ended: from 0 to 1.5, half way
        // through cycle 2, gives 0.75 + 3 = 3.75 radians.
        const double cumulative = basic->isCumulative() ? pass.cycle * (to - from) : 0;
        // Rotation and scale are combined with the transform already in the look, so their missing
        // ends default to 0 and 1, which change nothing. The position and transform keys replace
        // the value instead.
        look.transform = CGAffineTransformRotate(look.transform, from + (to - from) * pass.t + cumulative);
    } else if (key == "transform.scale") {
        const double from = number(basic->fromValue(), 1), to = number(basic->toValue(), 1);
        const double s = from + (to - from) * pass.t;
        look.transform = CGAffineTransformScale(look.transform, s, s);
    } else if (key == "position") {
        const auto* from = std::get_if<CGPoint>(&basic->fromValue());
        const auto* to = std::get_if<CGPoint>(&basic->toValue());
        const CGPoint a = from ? *from : look.position, b = to ? *to : look.position;
        look.position = CGPointMake(a.x + (b.x - a.x) * pass.t, a.y + (b.y - a.y) * pass.t);
    } else if (key == "transform") {
        const auto* from = std::get_if<CGAffineTransform>(&basic->fromValue());
        const auto* to = std::get_if<CGAffineTransform>(&basic->toValue());
        look.transform = mix(from ? *from : look.transform, to ? *to : look.transform, pass.t);
    }
}

// The layers that had animations added, while they live.
std::vector<std::weak_ptr<CALayer>>& animatedLayers() {
    // Weak references, so being listed does not keep a layer alive. Nothing locks the list, so its
    // users must share one thread.
    static std::vector<std::weak_ptr<CALayer>> layers;
    return layers;
}

// A view's layer is not among its superview's sublayers, so where there is no superlayer the climb
// goes on through the view hierarchy.
const CALayer* parentOf(const CALayer& layer) {
    if (auto super = layer.superlayer()) return super.get();
    if (UIView* view = layer.owningView())
        if (auto superview = view->superview()) return superview->layer().get();
    return nullptr;
}

// Shown in a visible window: nothing hidden on the way up to it, nor clear
// when `clearHides` (a view fading out is clear in its model, yet shown).
bool onScreen(const CALayer& layer, const std::vector<const CALayer*>& windows, bool clearHides) {
    const CALayer* at = &layer;
    for (;;) {
        if (at->isHidden() || (clearHides && at->opacity() <= 0)) return false;
        const CALayer* up = parentOf(*at);
        if (!up) break;
        at = up;
    }
    // The climb ended at a root; a layer that is detached, or whose window is not visible, ends at
    // one that is not in the list.
    return std::find(windows.begin(), windows.end(), at) != windows.end();
}

std::vector<const CALayer*> visibleWindowLayers() {
    std::vector<const CALayer*> layers;
    for (const auto& window : UIApplication::sharedApplication().windows())
        if (window && !window->isHidden()) layers.push_back(window->layer().get());
    return layers;
}

}  // namespace

// The entries made here point into the animations, which stay alive because running_ holds them;
// progress is computed once so that every layer is drawn for the same moment.
CAPresentation::CAPresentation(double now) : now_(now), running_(UIViewAnimation::running()) {
    for (const auto& animation : running_) {
        const double progress = progressOf(*animation, now);
        const auto& changes = animation->changes();
        for (std::size_t i = 0; i < changes.size(); ++i) {
            if (auto view = changes[i].view.lock())
                viewChanges_[view->layer().get()].push_back(ViewChange{animation.get(), i, progress});
        }
        // The mask singles out the transition bits, so other options set alongside do not spoil
        // the comparison.
        if (animation->kind() == UIViewAnimation::Kind::Transition &&
            (animation->options() & (7UL << 20)) == UIViewAnimationOptionTransitionCrossDissolve) {
            for (const auto& view : animation->views()) transitions_[view->layer().get()] = progress;
        }
    }
}

CAPresentation::Look CAPresentation::lookOf(const CALayer& layer) const {
    Look look;
    // A NaN would pass through the clamp at the end, so a non-finite opacity is replaced here.
    look.opacity = std::isfinite(layer.opacity()) ? layer.opacity() : 1;
    look.position = layer.position();
    look.bounds = layer.bounds();
    look.transform = layer.affineTransform();
    look.backgroundColor = layer.backgroundColor();

    if (auto found = viewChanges_.find(&layer); found != viewChanges_.end()) {
        for (const ViewChange& c : found->second) {
            const UIViewAnimation::Change& change = c.animation->changes()[c.change];
            // The model already holds the final value, so each change adds back what is left to
            // go. Say x went 0 → 100 and, half way, was sent on to 200: the look is 200 − 50 − 100
            // = 50, just where the first animation had it, so nothing jumps.
            const double left = 1 - c.progress;  // of the way from `from` to `to`
            if (change.keyPath == "opacity") {
                look.opacity += (number(change.from, 0) - number(change.to, 0)) * left;
            } else if (change.keyPath == "position") {
                const auto* from = std::get_if<CGPoint>(&change.from);
                const auto* to = std::get_if<CGPoint>(&change.to);
                if (from && to) {
                    look.position.x += (from->x - to->x) * left;
                    look.position.y += (from->y - to->y) * left;
                }
            } else if (change.keyPath == "bounds") {
                const auto* from = std::get_if<CGRect>(&change.from);
                const auto* to = std::get_if<CGRect>(&change.to);
                if (from && to) {
                    look.bounds.origin.x += (from->origin.x - to->origin.x) * left;
                    look.bounds.origin.y += (from->origin.y - to->origin.y) * left;
                    look.bounds.size.width += (from->size.width - to->size.width) * left;
                    look.bounds.size.height += (from->size.height - to->size.height) * left;
                }
            } else if (change.keyPath == "transform") {
                // Transforms and colours are not summed: each matching change replaces the look,
                // so the last match wins.
                const auto* from = std::get_if<CGAffineTransform>(&change.from);
                const auto* to = std::get_if<CGAffineTransform>(&change.to);
                // A transform set again since is shown as set.
                if (from && to && sameTransform(*to, layer.affineTransform()))
                    look.transform = mix(*from, *to, c.progress);
            } else if (change.keyPath == "backgroundColor") {
                const auto* from = std::get_if<std::shared_ptr<UIColor>>(&change.from);
                const auto* to = std::get_if<std::shared_ptr<UIColor>>(&change.to);
                if (from && to && sameColour(*to, layer.backgroundColor()))
                    look.backgroundColor = mix(*from, *to, c.progress);
            }
        }
    }
    if (auto found = transitions_.find(&layer); found != transitions_.end()) look.opacity *= found->second;

    // Runs after the view changes and oldest first, so a later animation works on the result of
    // the earlier ones and can override it.
    for (const auto& added : layer.addedAnimations()) {
        if (!added.animation || !stillRunning(layer, added, now_)) continue;
        if (auto pass = passOf(added, now_)) applyLayerAnimation(look, added, *pass);
    }
    // Springs overshoot and summed changes can leave 0...1. Only opacity is limited; position and
    // bounds may overshoot visibly.
    look.opacity = std::clamp(look.opacity, 0.0, 1.0);
    return look;
}

bool CAPresentation::animatingOnScreen(double now) {
    const auto windows = visibleWindowLayers();
    if (windows.empty()) return false;
    // Model opacity is not held against a view here, since a view fading out already has 0 there.
    for (const auto& animation : UIViewAnimation::running())
        for (const auto& view : animation->views())
            if (onScreen(*view->layer(), windows, false)) return true;

    auto& layers = animatedLayers();
    bool moving = false;
    // Asking also prunes the list: layers that are gone or have nothing running are dropped. The
    // walk does not stop at the first moving layer, so the rest are pruned too, while running
    // layers off screen stay listed.
    std::erase_if(layers, [&](const std::weak_ptr<CALayer>& weak) {
        auto layer = weak.lock();
        if (!layer) return true;
        bool running = false;
        for (const auto& added : layer->addedAnimations())
            if (added.animation && stillRunning(*layer, added, now)) running = true;
        if (!running) return true;  // added again when it next animates
        if (!moving && onScreen(*layer, windows, true)) moving = true;
        return false;
    });
    return moving;
}

// Lists a layer once, however many animations it gets. It must be called on each adding, because
// pruning may have dropped the layer since.
void CAPresentation::layerAnimated(const std::shared_ptr<CALayer>& layer) {
    auto& layers = animatedLayers();
    for (const auto& weak : layers)
        if (weak.lock() == layer) return;
    layers.push_back(layer);
}
