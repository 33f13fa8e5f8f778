/*
 * Keeps a tree in which a view owns its subviews and points back at its superview weakly. Frame,
 * bounds, centre, transform, alpha and background colour live in the view's layer; their setters
 * write there first, then report old and new values through noteChange, which feeds view
 * animations. Adding and reordering go through placeSubview, and removal through
 * removeFromSuperview; both wrap the change in a UIViewWindowMove so that callbacks fire on either
 * side of it. Coordinate conversion and hit-testing climb and descend the tree one view at a time
 * with toSuperview and fromSuperview. Changes of size, subviews or constraints ask for layout,
 * which layoutIfNeeded later carries out from the top down.
 */
#include "platform/ui/UIView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <unordered_set>

#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIViewAnimation.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace {
CGPoint minus(CGPoint a, CGPoint b) { return {a.x - b.x, a.y - b.y}; }
CGPoint plus(CGPoint a, CGPoint b) { return {a.x + b.x, a.y + b.y}; }

CGPoint boundsCentre(CGRect bounds) {
    return {bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2};
}

// Visits a view before its subviews. The list is copied after fn has run on the parent, so
// subviews that fn adds there are visited too, and the copy keeps the listed ones alive until
// their turn.
void forEachInSubtree(UIView& view, const std::function<void(UIView&)>& fn) {
    fn(view);
    auto subviews = view.subviews();  // a callback may change the list
    for (const auto& sub : subviews) forEachInSubtree(*sub, fn);
}

// Gives the smallest upright rectangle round four corners that may have been rotated: a 100 by 50
// rectangle turned a quarter comes out 50 wide and 100 high.
CGRect boundingBox(const CGPoint (&corners)[4]) {
    CGFloat minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const CGPoint& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return CGRectMake(minX, minY, maxX - minX, maxY - minY);
}
}  // namespace

// A subtree changing window: the controllers whose views enter or leave a
// window get their appearance callbacks around the move (unless a container
// is already running a transition for them), every view hears of the move, and
// views that leave a window lose their running view animations.
class UIViewWindowMove {
public:
    // Construct this while the subtree still hangs in its old place, and call finish() once it is
    // in the new one. Appearance callbacks start only when one side has no window; a move straight
    // from one window to another tells the views but no controllers.
    UIViewWindowMove(std::shared_ptr<UIView> view, UIWindow* from, UIWindow* to)
        : view_(std::move(view)), from_(from), to_(to) {
        if (from_ == to_) return;
        if (!from_ || !to_) {
            forEachInSubtree(*view_, [&](UIView& v) {
                auto controller = v.viewController_.lock();
                if (controller && controller->beginAppearanceIfNeeded(to_ != nullptr)) began_.push_back(controller);
            });
        }
        forEachInSubtree(*view_, [&](UIView& v) { v.willMoveToWindow(to_); });
    }

    void finish() {
        if (from_ == to_) return;
        // Views hear of the move before their controllers' transitions end. Animations are
        // cancelled whenever there was an old window, so also on a move between two windows.
        forEachInSubtree(*view_, [&](UIView& v) {
            v.didMoveToWindow();
            if (from_) v.cancelAnimations();
        });
        for (const auto& controller : began_) controller->endAppearanceTransition();
    }

private:
    std::shared_ptr<UIView> view_;
    UIWindow* from_;
    UIWindow* to_;
    // Only the controllers whose transition was begun here, so that finish() ends no transition a
    // container is running. The strong references keep them alive in between.
    std::vector<std::shared_ptr<UIViewController>> began_;
};

UIView::UIView(CGRect frame) : layer_(std::make_shared<CALayer>()) {
    layer_->view_ = this;
    layer_->setFrame(frame);
}

// The layer, subviews and recognisers are shared and may outlive the view, so their links back to
// it are cut here. The layer's link is a raw pointer and would otherwise dangle.
UIView::~UIView() {
    layer_->view_ = nullptr;
    for (auto& sub : subviews_) sub->superview_.reset();
    for (auto& recognizer : recognizers_) recognizer->view_.reset();
}

std::shared_ptr<UIView> UIView::shared_from_this() {
    return std::static_pointer_cast<UIView>(UIResponder::shared_from_this());
}

std::shared_ptr<const UIView> UIView::shared_from_this() const {
    return std::static_pointer_cast<const UIView>(UIResponder::shared_from_this());
}

// Gives an empty pointer while no shared_ptr owns the view, as in its constructor.
std::weak_ptr<UIView> UIView::weak_from_this() {
    if (auto self = UIResponder::weak_from_this().lock()) return std::static_pointer_cast<UIView>(self);
    return {};
}

// --- Geometry ---------------------------------------------------------------

CGRect UIView::frame() const { return layer_->frame(); }

// The layer turns the frame into a position and bounds, so the change is reported as those two. A
// mere move keeps the size and asks for no layout.
void UIView::setFrame(CGRect frame) {
    CGPoint oldCenter = layer_->position();
    CGRect oldBounds = layer_->bounds();
    layer_->setFrame(frame);
    noteChange("position", oldCenter, layer_->position());
    noteChange("bounds", oldBounds, layer_->bounds());
    if (oldBounds.size != layer_->bounds().size) setNeedsLayout();
}

CGRect UIView::bounds() const { return layer_->bounds(); }

void UIView::setBounds(CGRect bounds) {
    CGRect old = layer_->bounds();
    layer_->setBounds(bounds);
    noteChange("bounds", old, bounds);
    // A change of origin alone shifts the content without a new layout.
    if (old.size != bounds.size) setNeedsLayout();
}

CGPoint UIView::center() const { return layer_->position(); }

void UIView::setCenter(CGPoint center) {
    CGPoint old = layer_->position();
    layer_->setPosition(center);
    noteChange("position", old, center);
}

CGAffineTransform UIView::transform() const { return layer_->affineTransform(); }

void UIView::setTransform(CGAffineTransform transform) {
    CGAffineTransform old = layer_->affineTransform();
    layer_->setAffineTransform(transform);
    noteChange("transform", old, transform);
}

// Points are taken relative to the middle of the bounds, transformed, then placed round the
// centre. With bounds (0, 0, 100, 50), centre (150, 125) and no transform, (10, 10) becomes (-40,
// -15) and then (110, 110).
CGPoint UIView::toSuperview(CGPoint point) const {
    CGPoint local = minus(point, boundsCentre(bounds()));
    return plus(center(), CGPointApplyAffineTransform(local, transform()));
}

CGPoint UIView::fromSuperview(CGPoint point) const {
    CGAffineTransform t = transform();
    if (!CGAffineTransformIsInvertible(t)) {
        // A view scaled to nothing has no point under any other.
        const CGFloat nan = std::numeric_limits<CGFloat>::quiet_NaN();
        // NaN survives the arithmetic of any further conversion, so the result cannot pass for a
        // real point later on.
        return {nan, nan};
    }
    CGPoint local = CGPointApplyAffineTransform(minus(point, center()), CGAffineTransformInvert(t));
    return plus(local, boundsCentre(bounds()));
}

// --- Look --------------------------------------------------------------------

CGFloat UIView::alpha() const { return layer_->opacity(); }

void UIView::setAlpha(CGFloat alpha) {
    // NaN needs its own case because std::clamp would hand it back unchanged.
    CGFloat clamped = std::isnan(alpha) ? 0 : std::clamp(alpha, 0.0, 1.0);
    CGFloat old = layer_->opacity();
    layer_->setOpacity(static_cast<float>(clamped));
    // The value is read back so that both sides have the layer's precision. Setting 0.1 twice then
    // reports nothing the second time, whereas the double 0.1 would differ from the stored float.
    noteChange("opacity", old, static_cast<CGFloat>(layer_->opacity()));
}

bool UIView::isHidden() const { return layer_->isHidden(); }

void UIView::setHidden(bool hidden) { layer_->setHidden(hidden); }

std::shared_ptr<UIColor> UIView::backgroundColor() const { return layer_->backgroundColor(); }

void UIView::setBackgroundColor(std::shared_ptr<UIColor> color) {
    auto old = layer_->backgroundColor();
    layer_->setBackgroundColor(color);
    // Two separate objects of equal colour count as no change, though the layer still takes the
    // new object.
    bool same = old == color || (old && color && *old == *color);
    if (!same) noteChange("backgroundColor", old, color);
}

bool UIView::clipsToBounds() const { return layer_->masksToBounds(); }

void UIView::setClipsToBounds(bool clips) { layer_->setMasksToBounds(clips); }

// The nearest tint wins, starting with the view's own; without one anywhere up to the root, it is
// an opaque blue.
std::shared_ptr<UIColor> UIView::tintColor() const {
    for (const UIView* v = this; v; v = v->superview_.lock().get())
        if (v->tintColor_) return v->tintColor_;
    return UIColor::colorWithRed(0, 122.0 / 255, 1, 1);
}

void UIView::setTintColor(std::shared_ptr<UIColor> color) { tintColor_ = std::move(color); }

// Searches depth first, beginning with the view itself, so a match deep inside an earlier subview
// comes before a later direct subview.
std::shared_ptr<UIView> UIView::viewWithTag(long tag) {
    if (tag_ == tag) return shared_from_this();
    for (const auto& sub : subviews_)
        if (auto found = sub->viewWithTag(tag)) return found;
    return nullptr;
}

// --- Hierarchy ----------------------------------------------------------------

UIView* UIView::root() const {
    const UIView* v = this;
    while (auto parent = v->superview_.lock()) v = parent.get();
    return const_cast<UIView*>(v);
}

// A view is in a window exactly when the root of its tree is one; for a window without a superview
// this is the window itself.
UIWindow* UIView::windowPointer() const { return dynamic_cast<UIWindow*>(root()); }

std::shared_ptr<UIWindow> UIView::window() const {
    UIWindow* window = windowPointer();
    if (!window) return nullptr;
    return std::static_pointer_cast<UIWindow>(window->shared_from_this());
}

// A view counts as its own descendant, which lets placeSubview reject adding a view to itself with
// the same test.
bool UIView::isDescendantOfView(const std::shared_ptr<UIView>& view) const {
    if (!view) return false;
    for (const UIView* v = this; v; v = v->superview_.lock().get())
        if (v == view.get()) return true;
    return false;
}

void UIView::placeSubview(const std::shared_ptr<UIView>& view, long index) {
    if (!view) return;
    // Checked before anything is changed, so a refused call leaves both trees as they were. A
    // cycle would make the walks up to the root endless.
    if (isDescendantOfView(view)) throw std::invalid_argument("a view cannot contain itself or an ancestor");
    auto keep = view;
    auto oldSuperview = view->superview();
    // Both windows are looked up before the view is unlinked, as the lookup climbs through
    // superview_.
    UIViewWindowMove move(keep, view->windowPointer(), windowPointer());
    // Reordering within one superview sends no superview or subview callbacks, and as the window
    // stays the same, the move does nothing either.
    bool sameSuperview = oldSuperview.get() == this;
    if (!sameSuperview) view->willMoveToSuperview(this);
    if (oldSuperview) {
        if (!sameSuperview) oldSuperview->willRemoveSubview(view.get());
        std::erase(oldSuperview->subviews_, view);
        if (!sameSuperview) oldSuperview->setNeedsLayout();
    }
    // Clamped after the removal, so the index refers to the list without the view. Bringing the
    // first of three subviews to the front clamps the largest long to 2, the end of the remaining
    // two.
    auto position = static_cast<std::size_t>(std::clamp<long>(index, 0, static_cast<long>(subviews_.size())));
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(position), keep);
    keep->superview_ = weak_from_this();
    if (!sameSuperview) {
        keep->didMoveToSuperview();
        didAddSubview(keep.get());
    }
    move.finish();
    setNeedsLayout();
}

namespace {
// The index of `sibling` once `view` is out of `subviews`; -1 when it is no subview.
long indexWithout(const std::vector<std::shared_ptr<UIView>>& subviews, const std::shared_ptr<UIView>& view,
                  const std::shared_ptr<UIView>& sibling) {
    // Skipping the view matches placeSubview, which takes it out before inserting. In [A, B, C]
    // with A moving, C has index 1: below it gives [B, A, C], above it, at 2, [B, C, A].
    long index = 0;
    for (const auto& sub : subviews) {
        if (sub == sibling) return index;
        if (sub != view) ++index;
    }
    return -1;
}
}  // namespace

void UIView::addSubview(const std::shared_ptr<UIView>& view) { placeSubview(view, std::numeric_limits<long>::max()); }

void UIView::insertSubview(const std::shared_ptr<UIView>& view, long index) { placeSubview(view, index); }

void UIView::insertSubview_belowSubview(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling) {
    if (view == sibling) return;
    long index = indexWithout(subviews_, view, sibling);
    // When the sibling is not a subview here, the view goes to the very back;
    // insertSubview_aboveSubview puts it at the very front instead.
    placeSubview(view, index < 0 ? 0 : index);
}

void UIView::insertSubview_aboveSubview(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling) {
    if (view == sibling) return;
    long index = indexWithout(subviews_, view, sibling);
    placeSubview(view, index < 0 ? std::numeric_limits<long>::max() : index + 1);
}

void UIView::bringSubviewToFront(const std::shared_ptr<UIView>& view) {
    // A view that is not a direct subview is ignored rather than added.
    if (view && view->superview_.lock().get() == this) placeSubview(view, std::numeric_limits<long>::max());
}

void UIView::sendSubviewToBack(const std::shared_ptr<UIView>& view) {
    if (view && view->superview_.lock().get() == this) placeSubview(view, 0);
}

void UIView::removeFromSuperview() {
    auto superview = superview_.lock();
    if (!superview) return;
    // The superview's list may hold the last reference, so without this the erase below could
    // destroy the view in the middle of its own method.
    auto keep = shared_from_this();
    // Has to come before superview_ is reset, since windowPointer() finds the window by climbing
    // from here.
    UIViewWindowMove move(keep, windowPointer(), nullptr);
    willMoveToSuperview(nullptr);
    superview->willRemoveSubview(this);
    std::erase(superview->subviews_, keep);
    superview_.reset();
    didMoveToSuperview();
    move.finish();
    superview->setNeedsLayout();
}

// --- Coordinates -------------------------------------------------------------------

CGPoint UIView::convertPoint(CGPoint point, const std::shared_ptr<const UIView>& view) const {
    // Without a view, the target is the root of this view's tree, which means window coordinates
    // for a view in a window.
    const UIView* target = view ? view.get() : root();
    std::unordered_set<const UIView*> ancestors;
    for (const UIView* v = this; v; v = v->superview_.lock().get()) ancestors.insert(v);
    // Stays null when the views are in separate trees. Both walks then pass through their roots,
    // treating the roots' centres as positions in one shared space.
    const UIView* common = nullptr;
    for (const UIView* v = target; v; v = v->superview_.lock().get())
        if (ancestors.count(v)) {
            common = v;
            break;
        }
    // Up to the common ancestor, or through the root into screen space.
    for (const UIView* v = this; v != common; v = v->superview_.lock().get()) point = v->toSuperview(point);
    // Down to the target, outermost first.
    std::vector<const UIView*> path;
    for (const UIView* v = target; v != common; v = v->superview_.lock().get()) path.push_back(v);
    // The path was gathered from the target upwards, so it is read backwards: each step needs a
    // point in the coordinates of the view above.
    for (auto it = path.rbegin(); it != path.rend(); ++it) point = (*it)->fromSuperview(point);
    return point;
}

CGPoint UIView::convertPoint_fromView(CGPoint point, const std::shared_ptr<const UIView>& view) const {
    if (!view) {
        auto top = root();
        return top->convertPoint(point, shared_from_this());
    }
    return view->convertPoint(point, shared_from_this());
}

CGRect UIView::convertRect(CGRect rect, const std::shared_ptr<const UIView>& view) const {
    CGRect r = CGRectStandardize(rect);
    // All four corners are converted because under a rotation two opposite ones do not span the
    // result. Standardising first turns negative sizes into positive ones.
    const CGPoint corners[4] = {convertPoint(r.origin, view), convertPoint({CGRectGetMaxX(r), r.origin.y}, view),
                                convertPoint({r.origin.x, CGRectGetMaxY(r)}, view),
                                convertPoint({CGRectGetMaxX(r), CGRectGetMaxY(r)}, view)};
    return boundingBox(corners);
}

CGRect UIView::convertRect_fromView(CGRect rect, const std::shared_ptr<const UIView>& view) const {
    CGRect r = CGRectStandardize(rect);
    const CGPoint corners[4] = {convertPoint_fromView(r.origin, view),
                                convertPoint_fromView({CGRectGetMaxX(r), r.origin.y}, view),
                                convertPoint_fromView({r.origin.x, CGRectGetMaxY(r)}, view),
                                convertPoint_fromView({CGRectGetMaxX(r), CGRectGetMaxY(r)}, view)};
    return boundingBox(corners);
}

// --- Hit-testing ---------------------------------------------------------------------

// The alpha is kept at the layer's float precision, so the threshold is too.
bool UIView::canHit() const { return !isHidden() && userInteractionEnabled_ && alpha() >= 0.01f; }

bool UIView::pointInside(CGPoint point) const { return CGRectContainsPoint(bounds(), point); }

// Takes a point in this view's own coordinates. A point outside the bounds ends the search, so
// subviews reaching beyond them get no touches there, even when they are not clipped.
std::shared_ptr<UIView> UIView::hitTest(CGPoint point) {
    if (!canHit() || !pointInside(point)) return nullptr;
    auto subviews = subviews_;
    // Later subviews lie in front, so they are asked first; the view itself answers only when none
    // of them does.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (auto hit = (*it)->hitTest((*it)->fromSuperview(point))) return hit;
    return shared_from_this();
}

// --- Layout -------------------------------------------------------------------------

void UIView::layoutIfNeeded() {
    if (needsLayout_) {
        // Cleared before the work so that a layout request raised during it is not lost; it waits
        // for the next call.
        needsLayout_ = false;
        auto constraints = constraints_;
        // Constraints are applied before layoutSubviews, which therefore sees their results and
        // has the last word on frames.
        for (const auto& constraint : constraints) constraint->apply();
        layoutSubviews();
    }
    // Copied after layoutSubviews so that subviews added there are included. The descent happens
    // even when this view needed no layout, since one further down may.
    auto subviews = subviews_;
    for (const auto& sub : subviews) sub->layoutIfNeeded();
}

void UIView::addConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint) {
    // A constraint already held is ignored, so one removal is enough to drop it.
    if (!constraint || std::find(constraints_.begin(), constraints_.end(), constraint) != constraints_.end()) return;
    constraints_.push_back(constraint);
    setNeedsLayout();
}

void UIView::removeConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint) {
    auto it = std::find(constraints_.begin(), constraints_.end(), constraint);
    if (it == constraints_.end()) return;
    constraints_.erase(it);
    setNeedsLayout();
}

CGSize UIView::sizeThatFits(CGSize size) const {
    (void)size;
    // Ignores the size offered and answers with the present one, which makes sizeToFit leave an
    // untransformed view as it is.
    return bounds().size;
}

void UIView::sizeToFit() {
    CGSize size = sizeThatFits(bounds().size);
    CGRect f = frame();
    // The origin stays put, so the centre moves: widening a frame of (10, 10, 40, 20) to 60 takes
    // the centre's x from 30 to 40.
    setFrame(CGRect{f.origin, size});
}

bool UIView::endEditing(bool force) {
    auto current = std::dynamic_pointer_cast<UIView>(UIResponder::currentFirstResponder());
    // Nothing to end counts as success. The first responder may be this view itself or lie
    // anywhere below it.
    if (!current || !current->isDescendantOfView(shared_from_this())) return true;
    // The only case that returns false; with force, the responder is not asked whether it can
    // resign.
    if (!force && !current->canResignFirstResponder()) return false;
    current->resignFirstResponder();
    return true;
}

// --- Gestures -------------------------------------------------------------------------

void UIView::addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    if (!recognizer) return;
    if (auto owner = recognizer->view()) {
        // Adding a recogniser again keeps its place in the order, which decides who is offered a
        // touch first.
        if (owner.get() == this) return;
        // A recogniser belongs to one view at a time, so it leaves its former owner first.
        owner->removeGestureRecognizer(recognizer);
    }
    recognizers_.push_back(recognizer);
    recognizer->view_ = weak_from_this();
}

void UIView::removeGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    if (!recognizer) return;
    auto it = std::find(recognizers_.begin(), recognizers_.end(), recognizer);
    // Returning here leaves the back link alone when the recogniser belongs to another view.
    if (it == recognizers_.end()) return;
    recognizers_.erase(it);
    recognizer->view_.reset();
}

std::shared_ptr<UIResponder> UIView::nextResponder() const {
    // A controller's own view passes events to the controller before its superview.
    if (auto controller = viewController_.lock()) return controller;
    return superview_.lock();
}

// --- Animations ---------------------------------------------------------------------------

void UIView::noteChange(const char* keyPath, CAValue from, CAValue to) {
    // Setting a property to the value it already has must not reach the animation code.
    if (from == to) return;
    UIViewAnimation::noteChange(*this, keyPath, std::move(from), std::move(to));
}

void UIView::cancelAnimations() {
    // The list is moved out first so that a cancel() which alters animations_ cannot upset the
    // loop. The clear() is needed because a moved-from vector has no guaranteed contents.
    auto animations = std::move(animations_);
    animations_.clear();
    for (const auto& weak : animations)
        if (auto animation = weak.lock()) animation->cancel();
}
