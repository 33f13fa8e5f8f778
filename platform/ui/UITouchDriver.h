#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSDate.h"
#include "platform/ui/NSIndexPath.h"
#include "platform/ui/UIGeometry.h"
#include "platform/ui/UISwipeGestureRecognizer.h"

class UIAlertController;
class UIControl;
class UIPanGestureRecognizer;
class UISwipeGestureRecognizer;
class UIBarButtonItem;
class UICollectionView;
class UIDatePicker;
class UIScrollView;
class UITableView;
class UITextView;
class UITabBarController;
class UITouch;
class UIView;
class UIWindow;

// Plays the user's fingers in tests and the demo. A touch lands on the view that
// hit-testing finds; then:
// - an enabled UIControl hit directly takes it: its own tap recognisers first,
//   else its touch-down actions, its own reaction (a switch flips) and its
//   touch-up-inside actions (tap recognisers of its superviews do not fire);
// - otherwise the recognisers of the hit view and its superviews, nearest first
//   (each view's in the order added), are offered the touch; the first one that
//   recognises the gesture and whose delegate accepts it fires;
// - unless that recogniser cancels touches in its view, a touch inside a table
//   row or collection item then selects it (see tapRow).
class UITouchDriver {
public:
    // `taps` quick taps at `point` in `window`'s coordinates. Returns the view
    // hit, or nullptr when the touch found none (hidden window, nothing there).
    static std::shared_ptr<UIView> tap(const std::shared_ptr<UIWindow>& window, CGPoint point, int taps = 1);
    // Taps the middle of `view` (whatever lies on top there takes the touch);
    // nullptr when the view is in no window.
    static std::shared_ptr<UIView> tapView(const std::shared_ptr<UIView>& view, int taps = 1);
    // Taps the screen: the frontmost visible window under the point takes it.
    static std::shared_ptr<UIView> tapScreen(CGPoint point, int taps = 1);

    // A finger still down, followed as it moves (a pointer standing in for it):
    // each move and the release carry the translation from where it went down.
    class Drag {
    public:
        void move(CGPoint translation);
        void end(CGPoint translation);

    private:
        friend class UITouchDriver;
        std::shared_ptr<UITouch> touchAt(CGPoint translation) const;
        std::shared_ptr<UIScrollView> scrollView_;
        std::shared_ptr<UIPanGestureRecognizer> pan_;
        std::shared_ptr<UIControl> control_;
        std::shared_ptr<UISwipeGestureRecognizer> swipe_;
        std::shared_ptr<UITextView> textView_;  // selecting in the text being edited
        std::shared_ptr<UIView> hit_;
        std::shared_ptr<UIWindow> window_;
        CGPoint start_{};
        CGPoint at_{};  // the translation last followed
        bool ended_ = false;
    };
    // A finger that went down at `point` (window coordinates) and has moved by
    // `translation`: from the view it landed on up its superviews, the first
    // that takes the drag follows it: an enabled control that tracks it, a
    // pan recogniser that begins for a move that way, a swipe recogniser for
    // that direction (it fires when the finger lifts), a text view being
    // edited (it selects from where the finger went down to where it is), or
    // a scroll view with scrolling on (willBeginDragging, didScroll with each
    // move, then didEndDragging and the settling). Nothing when none does.
    static std::unique_ptr<Drag> beginDrag(const std::shared_ptr<UIWindow>& window, CGPoint point,
                                           CGPoint translation);

    // A drag from `point` by `translation`: the nearest pan recogniser runs
    // through began, changed and ended. Returns whether one did.
    static bool pan(const std::shared_ptr<UIWindow>& window, CGPoint point, CGPoint translation);
    // A swipe from `point`: the nearest swipe recogniser allowing `direction` fires.
    static bool swipe(const std::shared_ptr<UIWindow>& window, CGPoint point,
                      UISwipeGestureRecognizerDirection direction);
    // A finger held `seconds` at `point`: the nearest long-press recogniser whose
    // minimum duration has passed begins and ends.
    static bool longPress(const std::shared_ptr<UIWindow>& window, CGPoint point, double seconds = 1.0);

    // Taps tab `index`: nothing for an index out of range, a disabled item, or when the
    // delegate refuses; else selects it (the selected tab's navigation goes back to its
    // first screen) and tells the delegate. Returns whether it selected.
    static bool tapTab(const std::shared_ptr<UITabBarController>& tabBarController, std::size_t index);
    // Taps the first enabled action titled `title`: the alert is dismissed and the
    // action's handler runs after that. Returns false when there is no such action.
    static bool tapAlertAction(const std::shared_ptr<UIAlertController>& alert, const std::string& title);
    // Runs an enabled bar button item's action; returns whether it ran.
    static bool tapBarButtonItem(const std::shared_ptr<UIBarButtonItem>& item);

    // Taps a table row where none of its controls lies: the row is scrolled into
    // view first if need be, then highlighted and selected through the delegate
    // (shouldHighlight, didHighlight, didUnhighlight, willSelect, then
    // didDeselect for the row selected before and didSelect). Returns whether a
    // row was selected (or, in multiple selection, deselected).
    static bool tapRow(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath);
    // The same for a collection view's item (shouldSelect instead of willSelect).
    static bool tapItem(const std::shared_ptr<UICollectionView>& collectionView, const NSIndexPath& indexPath);
    // Drags a row halfway to the left and taps the Delete button it uncovers
    // (the row is scrolled into view first): for a row that can be swiped
    // (UITableView::canSwipeToDelete), the data source then hears
    // commitEditingStyle. Returns whether it did.
    static bool swipeToDeleteRow(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath);

    // A finger dragging a scroll view's content by `translation` (down and to
    // the right are positive, so the offset moves the other way) and letting go:
    // willBeginDragging, didScroll, didEndDragging, and the settling into a page
    // or back inside the content. False when scrolling is off.
    static bool dragScrollView(const std::shared_ptr<UIScrollView>& scrollView, CGPoint translation);
    // Pulls the content down past its top: the scroll view's refresh control (an
    // enabled UIRefreshControl subview not refreshing yet) begins refreshing and
    // sends value changed. Returns whether one did.
    static bool pullToRefresh(const std::shared_ptr<UIScrollView>& scrollView);
    // Two fingers pinching: the zoom scale is multiplied by `scale` (within its
    // limits). With `around` (the fingers' middle, in the scroll view's
    // coordinates) the content under it stays under it. Returns false when the
    // scroll view has no view to zoom.
    static bool pinch(const std::shared_ptr<UIScrollView>& scrollView, CGFloat scale,
                      std::optional<CGPoint> around = std::nullopt);
    // Two fingers pinching around `point` (window coordinates) to `scale`:
    // the nearest pinch recogniser there begins, changes and ends. Returns
    // whether one did.
    static bool pinchAt(const std::shared_ptr<UIWindow>& window, CGPoint point, CGFloat scale);
    // Spins an enabled date picker's wheels to `date`: the wheels hold whole
    // minutes in steps of the minute interval (date-only wheels keep the time),
    // within the minimum and maximum; then value changed is sent. Returns false
    // for a null or disabled picker.
    static bool spinDatePicker(const std::shared_ptr<UIDatePicker>& datePicker, NSDate date);
};
