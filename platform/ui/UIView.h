#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CAAnimation.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/CGAffineTransform.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIGeometry.h"
#include "platform/ui/UIResponder.h"
#include "platform/ui/UIViewAnimationOptions.h"

class CGContext;  // the drawing library's context
class NSLayoutConstraint;
class UIGestureRecognizer;
class UIViewAnimation;
class UIViewController;
class UIWindow;

enum UIViewContentMode {
    UIViewContentModeScaleToFill,
    UIViewContentModeScaleAspectFit,
    UIViewContentModeScaleAspectFill,
    UIViewContentModeRedraw,
    UIViewContentModeCenter,
    UIViewContentModeTop,
    UIViewContentModeBottom,
    UIViewContentModeLeft,
    UIViewContentModeRight,
    UIViewContentModeTopLeft,
    UIViewContentModeTopRight,
    UIViewContentModeBottomLeft,
    UIViewContentModeBottomRight,
};

// A rectangle on screen with subviews. Its position is kept as centre, bounds
// and transform (in its layer); the frame is derived from them. A superview
// owns its subviews; a subview refers to its superview weakly.
//
// Made with std::make_shared (subclasses too). Headless: nothing draws unless a
// renderer reads the tree; layout runs when asked (layoutIfNeeded).
class UIView : public UIResponder {
public:
    explicit UIView(CGRect frame = CGRectZero);
    ~UIView() override;

    std::shared_ptr<UIView> shared_from_this();
    std::shared_ptr<const UIView> shared_from_this() const;
    std::weak_ptr<UIView> weak_from_this();

    // --- Geometry ---------------------------------------------------------
    // Bounding box of the transformed bounds around the centre, in the superview.
    CGRect frame() const;
    // Moves the centre to the frame's middle and gives the bounds its size
    // (the transform stays).
    virtual void setFrame(CGRect frame);
    CGRect bounds() const;
    virtual void setBounds(CGRect bounds);
    CGPoint center() const;
    virtual void setCenter(CGPoint center);
    // Applied about the centre.
    CGAffineTransform transform() const;
    virtual void setTransform(CGAffineTransform transform);

    // --- Look ----------------------------------------------------------------
    CGFloat alpha() const;
    virtual void setAlpha(CGFloat alpha);
    bool isHidden() const;
    virtual void setHidden(bool hidden);
    std::shared_ptr<UIColor> backgroundColor() const;
    virtual void setBackgroundColor(std::shared_ptr<UIColor> color);
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    bool clipsToBounds() const;
    void setClipsToBounds(bool clips);
    UIViewContentMode contentMode() const { return contentMode_; }
    void setContentMode(UIViewContentMode mode) { contentMode_ = mode; }
    // Its own tint, else its superview's; the platform's blue at the top.
    std::shared_ptr<UIColor> tintColor() const;
    virtual void setTintColor(std::shared_ptr<UIColor> color);
    // Never null; lives as long as the view.
    const std::shared_ptr<CALayer>& layer() const { return layer_; }

    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    // This view when its tag matches, else the first match among the
    // descendants, depth first; nullptr when none.
    std::shared_ptr<UIView> viewWithTag(long tag);

    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }

    // What the desktop's Escape key does while this view shows in the
    // front-most screen and takes touches: a popup's close (a tap on its
    // dimmed area). Buttons answer it with setAnswersEscape. See
    // KeyboardFocus::pressEscape.
    const std::function<void()>& escapeAction() const { return escapeAction_; }
    void setEscapeAction(std::function<void()> action) { escapeAction_ = std::move(action); }

    // --- Hierarchy -----------------------------------------------------------
    std::shared_ptr<UIView> superview() const { return superview_.lock(); }
    // Back to front.
    const std::vector<std::shared_ptr<UIView>>& subviews() const { return subviews_; }
    // The window this view is in (itself, for a window), or nullptr.
    std::shared_ptr<UIWindow> window() const;

    // Adding a view takes it from its old superview first; adding to the same
    // superview brings it to the front. A null view is ignored; a view cannot
    // contain itself or an ancestor (std::invalid_argument).
    void addSubview(const std::shared_ptr<UIView>& view);
    // An index past the end appends.
    void insertSubview(const std::shared_ptr<UIView>& view, long index);
    // A sibling that is not a subview of this view: the view goes to the back
    // (below) or the front (above).
    void insertSubview_belowSubview(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling);
    void insertSubview_aboveSubview(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling);
    void bringSubviewToFront(const std::shared_ptr<UIView>& view);
    void sendSubviewToBack(const std::shared_ptr<UIView>& view);
    // Leaving a window cancels the view animations of every view that leaves
    // (their completions get finished = false).
    void removeFromSuperview();
    // True for the view itself.
    bool isDescendantOfView(const std::shared_ptr<UIView>& view) const;

    // Called around every change of superview or window, for subclasses.
    virtual void willMoveToSuperview(UIView* newSuperview) { (void)newSuperview; }
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(UIWindow* newWindow) { (void)newWindow; }
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(UIView* subview) { (void)subview; }
    virtual void willRemoveSubview(UIView* subview) { (void)subview; }

    // --- Coordinates ---------------------------------------------------------
    // From this view's coordinates to `view`'s; a null view means this view's
    // window (the topmost superview when it has none). Views in different
    // windows convert through the screen.
    CGPoint convertPoint(CGPoint point, const std::shared_ptr<const UIView>& view) const;
    // From `view`'s coordinates to this view's.
    CGPoint convertPoint_fromView(CGPoint point, const std::shared_ptr<const UIView>& view) const;
    // The bounding box of the converted corners.
    CGRect convertRect(CGRect rect, const std::shared_ptr<const UIView>& view) const;
    CGRect convertRect_fromView(CGRect rect, const std::shared_ptr<const UIView>& view) const;

    // --- Hit-testing ---------------------------------------------------------
    // The frontmost descendant (or this view) that contains `point` (in this
    // view's coordinates) and takes touches; nullptr when this view is hidden,
    // nearly transparent (alpha below 0.01), not interactive or not under the
    // point. A subview outside this view's bounds is not reached.
    virtual std::shared_ptr<UIView> hitTest(CGPoint point);
    // Whether `point` lies in the bounds.
    virtual bool pointInside(CGPoint point) const;

    // --- Layout and drawing ----------------------------------------------------
    // Marks the view for layout; layoutIfNeeded then runs layoutSubviews.
    void setNeedsLayout() { needsLayout_ = true; }
    bool needsLayout() const { return needsLayout_; }
    // Lays out this view when marked, then its subviews (each when marked).
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    // The size that fits best in `size`; a plain view keeps its own size.
    virtual CGSize sizeThatFits(CGSize size) const;
    // Resizes to sizeThatFits, keeping the frame's origin.
    virtual void sizeToFit();
    // Views that draw themselves override this; it draws the bounds into `context`.
    virtual void drawRect(CGContext& context) { (void)context; }
    void setNeedsDisplay() { needsDisplay_ = true; }
    bool needsDisplay() const { return needsDisplay_; }
    // The renderer's acknowledgement after drawing.
    void clearNeedsDisplay() { needsDisplay_ = false; }

    // --- Constraints --------------------------------------------------------
    // Constraints installed on this view (see NSLayoutConstraint for what is
    // solved); they apply when this view is next laid out. Adding or removing
    // one marks the view for layout; a null or repeated one is ignored.
    const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints() const { return constraints_; }
    void addConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint);
    void removeConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint);

    // Resigns the first responder when it is this view or inside it.
    // Returns whether it resigned (also true when there was nothing to end).
    bool endEditing(bool force);

    // --- Gestures --------------------------------------------------------------
    // The view owns its recognisers; a recogniser belongs to one view at a time.
    void addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<UIGestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    std::shared_ptr<UIResponder> nextResponder() const override;

    // --- Animations ------------------------------------------------------------
    // The animations block runs at once, so the final values are set before the
    // call returns (also with a delay); the completion runs on the main run
    // loop after delay + duration with finished = true, or on the next turn with
    // finished = false when a view the block changed leaves its window (or its
    // layer's animations are removed) before then. Every call is recorded in
    // UIViewAnimation::recorded().
    static void animateWithDuration(double duration, std::function<void()> animations);
    static void animateWithDuration(double duration, std::function<void()> animations,
                                    std::function<void(bool)> completion);
    static void animateWithDuration(double duration, double delay, UIViewAnimationOptions options,
                                    std::function<void()> animations, std::function<void(bool)> completion);
    // The spring form: damping ratio (1 = no overshoot) and initial velocity.
    static void animateWithDuration(double duration, double delay, CGFloat damping, CGFloat velocity,
                                    UIViewAnimationOptions options, std::function<void()> animations,
                                    std::function<void(bool)> completion);
    // A transition of `view`'s content (cross dissolve, flips); `view` counts as changed.
    static void transitionWithView(const std::shared_ptr<UIView>& view, double duration, UIViewAnimationOptions options,
                                   std::function<void()> animations, std::function<void(bool)> completion);

protected:
    // Centre/bounds/transform mapping to and from the superview's coordinates
    // (the screen's, for a window).
    CGPoint toSuperview(CGPoint point) const;
    CGPoint fromSuperview(CGPoint point) const;

private:
    friend class CALayer;
    friend class UIViewAnimation;
    friend class UIViewController;
    friend class UIGestureRecognizer;
    friend class UIViewWindowMove;
    bool canHit() const;
    UIView* root() const;
    UIWindow* windowPointer() const;
    void placeSubview(const std::shared_ptr<UIView>& view, long index);
    void noteChange(const char* keyPath, CAValue from, CAValue to);
    void cancelAnimations();

    std::shared_ptr<CALayer> layer_;
    std::weak_ptr<UIView> superview_;
    std::vector<std::shared_ptr<UIView>> subviews_;
    std::vector<std::shared_ptr<UIGestureRecognizer>> recognizers_;
    std::vector<std::shared_ptr<NSLayoutConstraint>> constraints_;
    std::vector<std::weak_ptr<UIViewAnimation>> animations_;
    std::weak_ptr<UIViewController> viewController_;  // set for a controller's view
    std::shared_ptr<UIColor> tintColor_;
    UIViewContentMode contentMode_ = UIViewContentModeScaleToFill;
    long tag_ = 0;
    std::function<void()> escapeAction_;
    bool userInteractionEnabled_ = true;
    bool opaque_ = true;
    bool needsLayout_ = true;
    bool needsDisplay_ = true;
};
