/*
 * Plays taps, drags, swipes, presses and pinches on the view tree at once, without waiting for
 * time to pass. A gesture at a point starts in land, which hit-tests the window and collects the
 * hit view and its superviews; firstTaker then searches that chain for a recogniser. A drag of
 * several moves is a Drag made by beginDrag, which picks one receiver at the start and keeps to it
 * until end. Other methods act directly on a controller, table or scroll view without hit-testing.
 * Recognisers fired here are reset afterwards, so that the next gesture starts afresh.
 */
#include "platform/ui/UITouchDriver.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/foundation/NSCalendar.h"
#include "platform/ui/TableRowSwipe.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UILongPressGestureRecognizer.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPanGestureRecognizer.h"
#include "platform/ui/UIPinchGestureRecognizer.h"
#include "platform/ui/UIRefreshControl.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIWindow.h"

namespace {
// The hit view and its superviews, nearest first.
std::vector<std::shared_ptr<UIView>> chainFrom(const std::shared_ptr<UIView>& hit) {
    std::vector<std::shared_ptr<UIView>> chain;
    for (auto v = hit; v; v = v->superview()) chain.push_back(v);
    return chain;
}

// The first recogniser on the chain, nearest first, for which `wants` holds
// and whose delegate takes the touch.
template <class Recognizer>
std::shared_ptr<Recognizer> firstTaker(const std::vector<std::shared_ptr<UIView>>& chain,
                                       const std::shared_ptr<UITouch>& touch,
                                       const std::function<bool(Recognizer&)>& wants) {
    for (const auto& view : chain) {
        // A copy, so that a delegate asked in accepts may add or remove recognisers without
        // upsetting the loop.
        auto recognizers = view->gestureRecognizers();
        for (const auto& r : recognizers) {
            auto typed = std::dynamic_pointer_cast<Recognizer>(r);
            // The delegate comes last: it is asked only about an enabled recogniser that wants the
            // touch. `wants` may also prepare the recogniser, as the pan callers do with
            // setVelocity, so it has to run before accepts.
            if (typed && typed->isEnabled() && wants(*typed) && typed->accepts(touch)) return typed;
        }
    }
    return nullptr;
}

// A touch inside a table row or collection item that nothing else took
// selects it (the nearest cell on the chain).
void selectCellIn(const std::vector<std::shared_ptr<UIView>>& chain) {
    for (const auto& view : chain) {
        if (auto cell = std::dynamic_pointer_cast<UITableViewCell>(view)) {
            auto table = std::dynamic_pointer_cast<UITableView>(cell->superview());
            // A cell that does not sit directly in a table is passed over, and the search goes on
            // outwards.
            if (!table) continue;
            if (auto indexPath = table->indexPathForCell(cell)) UITouchDriver::tapRow(table, *indexPath);
            // The search ends at the first cell found in a table, even one without an index path,
            // so that a tap in a nested list does not select a row of the outer one.
            return;
        }
        if (auto cell = std::dynamic_pointer_cast<UICollectionViewCell>(view)) {
            auto collection = std::dynamic_pointer_cast<UICollectionView>(cell->superview());
            if (!collection) continue;
            if (auto indexPath = collection->indexPathForCell(cell)) UITouchDriver::tapItem(collection, *indexPath);
            return;
        }
    }
}

// Where a touch came down. Without a window or a hit view the three members stay empty together,
// so callers need to test only `hit`. The strong references keep the views alive if an action
// removes them meanwhile.
struct Landing {
    std::shared_ptr<UIView> hit;
    std::shared_ptr<UITouch> touch;
    std::vector<std::shared_ptr<UIView>> chain;
};

// `taps` is just recorded in the touch; gestures other than taps pass 0.
Landing land(const std::shared_ptr<UIWindow>& window, CGPoint point, int taps) {
    Landing landing;
    if (!window) return landing;
    landing.hit = window->hitTest(point);
    if (!landing.hit) return landing;
    landing.touch = std::make_shared<UITouch>(landing.hit, window, point, taps);
    landing.chain = chainFrom(landing.hit);
    return landing;
}
}  // namespace

// Offers the tap in a fixed order: to the control itself, to a tap recogniser, as control events,
// and last to a table or collection cell. The hit view is returned even if nothing reacted; null
// means fewer than one tap, no window or nothing hit.
std::shared_ptr<UIView> UITouchDriver::tap(const std::shared_ptr<UIWindow>& window, CGPoint point, int taps) {
    if (taps < 1) return nullptr;
    Landing landing = land(window, point, taps);
    if (!landing.hit) return nullptr;

    auto control = std::dynamic_pointer_cast<UIControl>(landing.hit);
    // A disabled control counts as a plain view here, so recognisers and cells further out can
    // still take the tap.
    bool controlTakes = control && control->isEnabled();
    // A control that deals with the place by itself ends the tap: no recogniser fires and no touch
    // events are sent from here.
    if (controlTakes && control->takeTapItself(control->convertPoint_fromView(point, window))) return landing.hit;
    // An enabled control keeps the tap from its superviews' recognisers.
    std::vector<std::shared_ptr<UIView>> offered = controlTakes ? std::vector{landing.hit} : landing.chain;
    auto recognizer = firstTaker<UITapGestureRecognizer>(
        offered, landing.touch, [taps](UITapGestureRecognizer& r) { return r.recognizesTaps(taps); });
    if (recognizer) {
        recognizer->fire(UIGestureRecognizerStateRecognized, landing.touch);
        recognizer->reset();
        // A recogniser that does not cancel touches shares the tap, which goes on to the control
        // or the cell.
        if (recognizer->cancelsTouchesInView()) return landing.hit;
    }
    if (controlTakes) {
        // Two taps send TouchDown, TouchUpInside, TouchDownRepeat, TouchUpInside. The control is
        // highlighted during the down event only, so a handler of TouchUpInside finds it back to
        // normal.
        for (int i = 0; i < taps; ++i) {
            control->setHighlighted(true);
            control->sendActionsForControlEvents(i == 0 ? UIControlEventTouchDown : UIControlEventTouchDownRepeat);
            control->setHighlighted(false);
            control->endTrackingWithTouch(landing.touch);
            control->sendActionsForControlEvents(UIControlEventTouchUpInside);
        }
        return landing.hit;
    }
    selectCellIn(landing.chain);
    return landing.hit;
}

// Taps the window at the view's middle, not the view itself, so whatever lies on top there is hit.
// Compare the result with `view` to learn whether it was reached; it may be a subview or something
// covering it.
std::shared_ptr<UIView> UITouchDriver::tapView(const std::shared_ptr<UIView>& view, int taps) {
    if (!view) return nullptr;
    auto window = view->window();
    if (!window) return nullptr;
    CGRect b = view->bounds();
    CGPoint middle = view->convertPoint(CGPointMake(CGRectGetMidX(b), CGRectGetMidY(b)), window);
    return tap(window, middle, taps);
}

std::shared_ptr<UIView> UITouchDriver::tapScreen(CGPoint point, int taps) {
    for (const auto& window : UIApplication::sharedApplication().windowsFrontToBack()) {
        // Each window has its own coordinates, so the screen point is converted for each one. A
        // window where nothing is hit is skipped, and the touch falls through to the next one
        // behind.
        CGPoint local = window->convertPoint_fromWindow(point, nullptr);
        if (window->hitTest(local)) return tap(window, local, taps);
    }
    return nullptr;
}

// Plays a whole pan in one call: Began at the start, then Changed and Ended at the end. From (100,
// 50) by (0, 80) the last two carry a touch at (100, 130). Returns false when no recogniser takes
// it; scroll views are not dragged directly here, as they are in beginDrag.
bool UITouchDriver::pan(const std::shared_ptr<UIWindow>& window, CGPoint point, CGPoint translation) {
    Landing landing = land(window, point, 0);
    if (!landing.hit) return false;
    // A recogniser that begins only for some moves reads the move's direction.
    auto recognizer = firstTaker<UIPanGestureRecognizer>(landing.chain, landing.touch,
                                                         [translation](UIPanGestureRecognizer& r) {
                                                             r.setVelocity(translation);
                                                             return true;
                                                         });
    if (!recognizer) return false;
    auto end = std::make_shared<UITouch>(landing.hit, window,
                                         CGPointMake(point.x + translation.x, point.y + translation.y), 0);
    // The translation is set before the state it belongs to is fired, because a handler may read
    // it from the recogniser during the call.
    recognizer->setTranslation(CGPointZero, nullptr);
    recognizer->fire(UIGestureRecognizerStateBegan, landing.touch);
    recognizer->setTranslation(translation, nullptr);
    recognizer->fire(UIGestureRecognizerStateChanged, end);
    recognizer->fire(UIGestureRecognizerStateEnded, end);
    recognizer->reset();
    return true;
}

namespace {
// The longer axis decides, and a tie goes to the horizontal one: (-30, 10) is left, (10, 10) is
// right and (5, 20) is down, as y grows downwards.
UISwipeGestureRecognizerDirection mainDirection(CGPoint translation) {
    if (std::fabs(translation.x) >= std::fabs(translation.y))
        return translation.x > 0 ? UISwipeGestureRecognizerDirectionRight : UISwipeGestureRecognizerDirectionLeft;
    return translation.y > 0 ? UISwipeGestureRecognizerDirectionDown : UISwipeGestureRecognizerDirectionUp;
}
}  // namespace

// Walks outwards from the hit view and gives the drag to the first taker. Each view is tried for
// control tracking, then text selection, then either scrolling, if it is a scroll view, or its pan
// and swipe recognisers. `translation` only tells which way the finger is heading; the movement
// itself comes through Drag::move and Drag::end. Null means nothing took the drag.
std::unique_ptr<UITouchDriver::Drag> UITouchDriver::beginDrag(const std::shared_ptr<UIWindow>& window, CGPoint point,
                                                              CGPoint translation) {
    Landing landing = land(window, point, 0);
    if (!landing.hit) return nullptr;
    auto drag = std::make_unique<Drag>();
    drag->hit_ = landing.hit;
    drag->window_ = window;
    drag->start_ = point;
    const auto direction = mainDirection(translation);
    for (const auto& view : landing.chain) {
        // firstTaker gets one view at a time, so that a nearer control or scroll view wins over a
        // recogniser further out.
        const std::vector one{view};
        auto control = std::dynamic_pointer_cast<UIControl>(view);
        if (control && control->isEnabled() && control->beginTrackingWithTouch(landing.touch)) {
            drag->control_ = control;
            return drag;
        }
        auto textView = std::dynamic_pointer_cast<UITextView>(view);
        if (textView && textView->beginSelecting(landing.touch->locationInView(textView))) {
            drag->textView_ = textView;
            return drag;
        }
        // Scroll views are driven through beginDrag and dragTo, and their recognisers are not
        // offered the touch here. One that is switched off or declines leaves the drag to its
        // superviews.
        auto scrollView = std::dynamic_pointer_cast<UIScrollView>(view);
        if (!scrollView) {
            // A recogniser that begins only for some moves reads the move's direction.
            drag->pan_ = firstTaker<UIPanGestureRecognizer>(one, landing.touch,
                                                            [translation](UIPanGestureRecognizer& r) {
                                                                r.setVelocity(translation);
                                                                return true;
                                                            });
            if (drag->pan_) {
                // The pan's Began handler runs here, before the caller has the Drag in hand.
                drag->pan_->setTranslation(CGPointZero, nullptr);
                drag->pan_->fire(UIGestureRecognizerStateBegan, landing.touch);
                return drag;
            }
            // A recogniser may name several directions as bits, and one bit in common is enough. A
            // match is only reserved for now: it fires in Drag::end, when the final direction is
            // known.
            auto way = [direction](UISwipeGestureRecognizer& r) { return (r.direction() & direction) != 0; };
            drag->swipe_ = firstTaker<UISwipeGestureRecognizer>(one, landing.touch, way);
            if (drag->swipe_) return drag;
        } else if (scrollView->isScrollEnabled() && scrollView->beginDrag()) {
            drag->scrollView_ = scrollView;
            return drag;
        }
    }
    return nullptr;
}

// `translation` is the whole way from the start, not the step since the last move. A repeated
// position is dropped, so end can pass the last one again without a second change. A drag held by
// a swipe only records it.
void UITouchDriver::Drag::move(CGPoint translation) {
    if (ended_ || (translation.x == at_.x && translation.y == at_.y)) return;
    at_ = translation;
    if (scrollView_) {
        // Set before dragTo, so that code run by the scrolling finds the current translation in
        // the recogniser.
        scrollView_->panGestureRecognizer()->setTranslation(translation, nullptr);
        scrollView_->dragTo(translation);
    } else if (pan_) {
        pan_->setTranslation(translation, nullptr);
        pan_->fire(UIGestureRecognizerStateChanged, touchAt(translation));
    } else if (control_) {
        // A control that stops tracking is cancelled and let go, so later moves and the end of the
        // drag no longer reach it.
        if (!control_->continueTrackingWithTouch(touchAt(translation))) {
            control_->cancelTrackingWithEvent();
            control_.reset();
        }
    } else if (textView_) {
        textView_->selectTo(touchAt(translation)->locationInView(textView_));
    }
}

// The touch keeps the view hit at the start even after the finger has left it; only the place
// changes. A start at (10, 20) moved by (5, -5) gives (15, 15).
std::shared_ptr<UITouch> UITouchDriver::Drag::touchAt(CGPoint translation) const {
    return std::make_shared<UITouch>(hit_, window_, CGPointMake(start_.x + translation.x, start_.y + translation.y), 0);
}

void UITouchDriver::Drag::end(CGPoint translation) {
    if (ended_) return;
    move(translation);
    // Set after the final move, which would do nothing once it is true, and before the closing
    // calls, so that a handler calling end again has no effect. A text selection needs no closing
    // step: it stays as the last move left it.
    ended_ = true;
    if (scrollView_) {
        scrollView_->endDrag();
    } else if (pan_) {
        pan_->fire(UIGestureRecognizerStateEnded, touchAt(translation));
        pan_->reset();
    } else if (control_) {
        control_->endTrackingWithTouch(touchAt(translation));
    } else if (swipe_) {
        // A swipe counts only where the finger ended up going its way.
        if ((swipe_->direction() & mainDirection(translation)) == 0) return;
        swipe_->fire(UIGestureRecognizerStateRecognized, touchAt(translation));
        swipe_->reset();
    }
}

bool UITouchDriver::swipe(const std::shared_ptr<UIWindow>& window, CGPoint point,
                          UISwipeGestureRecognizerDirection direction) {
    Landing landing = land(window, point, 0);
    if (!landing.hit) return false;
    auto recognizer = firstTaker<UISwipeGestureRecognizer>(
        landing.chain, landing.touch,
        [direction](UISwipeGestureRecognizer& r) { return (r.direction() & direction) != 0; });
    if (!recognizer) return false;
    // A swipe has a single state, Recognized, with no Began or Ended around it.
    recognizer->fire(UIGestureRecognizerStateRecognized, landing.touch);
    recognizer->reset();
    return true;
}

// No time passes: `seconds` is only compared with each recogniser's minimum. With 0.5 seconds, a
// minimum of 0.5 is met, while a nearer recogniser asking for 1 is passed over in favour of one
// further out.
bool UITouchDriver::longPress(const std::shared_ptr<UIWindow>& window, CGPoint point, double seconds) {
    Landing landing = land(window, point, 0);
    if (!landing.hit) return false;
    auto recognizer = firstTaker<UILongPressGestureRecognizer>(
        landing.chain, landing.touch,
        [seconds](UILongPressGestureRecognizer& r) { return seconds >= r.minimumPressDuration(); });
    if (!recognizer) return false;
    recognizer->fire(UIGestureRecognizerStateBegan, landing.touch);
    recognizer->fire(UIGestureRecognizerStateEnded, landing.touch);
    recognizer->reset();
    return true;
}

// A bad index, a disabled tab or the delegate's refusal returns false before anything has changed.
bool UITouchDriver::tapTab(const std::shared_ptr<UITabBarController>& tabBarController, std::size_t index) {
    if (!tabBarController || index >= tabBarController->viewControllers().size()) return false;
    auto controller = tabBarController->viewControllers()[index];
    if (!controller->tabBarItem()->isEnabled()) return false;
    auto delegate = tabBarController->delegate();
    if (delegate && !delegate->shouldSelectViewController(tabBarController, controller)) return false;
    // The selected tab tapped again goes back to its first screen.
    if (index == tabBarController->selectedIndex()) {
        if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(controller))
            navigation->popToRootViewControllerAnimated(true);
    }
    // Must follow the comparison with the selected index: done earlier, every tap would look like
    // a repeated one and send its navigation stack back to the root. A repeated tap also comes
    // through here, and the delegate hears of it as well.
    tabBarController->setSelectedIndex(index);
    if (delegate) delegate->didSelectViewController(tabBarController, controller);
    return true;
}

bool UITouchDriver::tapAlertAction(const std::shared_ptr<UIAlertController>& alert, const std::string& title) {
    if (!alert) return false;
    const auto& actions = alert->actions();
    // Title and enabled state are matched together, so a disabled action does not hide an enabled
    // one with the same title further on.
    auto it = std::find_if(actions.begin(), actions.end(),
                           [&](const auto& a) { return a->title() == title && a->isEnabled(); });
    if (it == actions.end()) return false;
    alert->performAction(*it);
    return true;
}

bool UITouchDriver::tapBarButtonItem(const std::shared_ptr<UIBarButtonItem>& item) {
    // An item without an action counts as not tapped, which also keeps the call below from running
    // an empty function.
    if (!item || !item->isEnabled() || !item->action()) return false;
    item->action()();
    return true;
}

bool UITouchDriver::tapRow(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) {
    return tableView && tableView->userSelectRow(indexPath);
}

bool UITouchDriver::tapItem(const std::shared_ptr<UICollectionView>& collectionView, const NSIndexPath& indexPath) {
    return collectionView && collectionView->userSelectItem(indexPath);
}

// Deletes the way a user does: drags the row to the left by half its width, then taps the button
// this uncovers. It answers false as soon as a step fails, and by then the table may already have
// scrolled or the row been moved.
bool UITouchDriver::swipeToDeleteRow(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) {
    if (!tableView || !tableView->canSwipeToDelete(indexPath)) return false;
    // The finger can only reach a row on screen: it scrolls there first.
    if (!tableView->cellForRowAtIndexPath(indexPath)) {
        tableView->scrollToRowAtIndexPath(indexPath, UITableViewScrollPositionNone, false);
        // The layout is run now so that the lookup below can find the cell of a row that has just
        // come into view.
        tableView->layoutIfNeeded();
    }
    auto cell = tableView->cellForRowAtIndexPath(indexPath);
    auto window = tableView->window();
    if (!cell || !window) return false;
    const CGRect bounds = cell->bounds();
    const CGPoint middle = cell->convertPoint(CGPointMake(CGRectGetMidX(bounds), CGRectGetMidY(bounds)), window);
    // A cell 320 wide is dragged by (-160, 0). The same value tells beginDrag the direction and
    // then serves as the final position in end.
    const CGPoint halfway = CGPointMake(-bounds.size.width / 2, 0);
    auto drag = beginDrag(window, middle, halfway);
    if (!drag) return false;
    drag->end(halfway);
    const auto& button = tableView->rowSwipe_->deleteButton();
    // The drag may have been taken by something inside the cell or around it; the button is worth
    // tapping only if this very cell is the one that opened.
    if (tableView->rowSwipe_->openCell() != cell) return false;
    // Comparing the hit view with the button makes a tap caught by a view lying over it count as a
    // failure.
    return tapView(button) == button;
}

// Drives the scroll view directly, so no control, recogniser or inner view can take the drag as it
// could in beginDrag.
bool UITouchDriver::dragScrollView(const std::shared_ptr<UIScrollView>& scrollView, CGPoint translation) {
    if (!scrollView || !scrollView->beginDrag()) return false;
    scrollView->panGestureRecognizer()->setTranslation(translation, nullptr);
    scrollView->dragTo(translation);
    scrollView->endDrag();
    return true;
}

bool UITouchDriver::pullToRefresh(const std::shared_ptr<UIScrollView>& scrollView) {
    if (!scrollView || !scrollView->beginDrag()) return false;
    std::shared_ptr<UIRefreshControl> control;
    // `control` is assigned for each subview, so it ends up null when none is a refresh control.
    for (const auto& view : scrollView->subviews())
        if ((control = std::dynamic_pointer_cast<UIRefreshControl>(view))) break;
    // The pull is made whether or not there is a control to fire; without one the content is
    // dragged and let go, and the answer is false.
    CGPoint pull = CGPointMake(0, 2 * UIRefreshControl::kHeight);
    scrollView->panGestureRecognizer()->setTranslation(pull, nullptr);
    scrollView->dragTo(pull);
    // The control fires while the finger is still down, once pulled far enough.
    bool fired = control && control->isEnabled() && !control->isRefreshing() && !control->isHidden();
    // Refreshing begins before the action is sent, so an action that finishes its work at once can
    // already end it.
    if (fired) {
        control->beginRefreshing();
        control->sendActionsForControlEvents(UIControlEventValueChanged);
    }
    scrollView->endDrag();
    return fired;
}

bool UITouchDriver::pinch(const std::shared_ptr<UIScrollView>& scrollView, CGFloat scale,
                          std::optional<CGPoint> around) {
    // The scale is a factor on the present zoom, so it has to be finite and above zero. Without a
    // delegate naming a view to zoom, nothing happens either.
    if (!scrollView || !std::isfinite(scale) || scale <= 0) return false;
    auto delegate = scrollView->delegate();
    if (!delegate || !delegate->viewForZoomingInScrollView(scrollView)) return false;
    // Both are read before zooming: the ratio needs the old scale, and the target needs the place
    // the point had in the visible area.
    const CGFloat before = scrollView->zoomScale();
    const CGPoint offset = scrollView->contentOffset();
    scrollView->setZoomScale(before * scale, false);
    if (around) {
        // Zooming scales the content about its origin: the point under the
        // fingers moves by the ratio, and the offset follows it.
        const CGFloat ratio = scrollView->zoomScale() / before;
        const CGPoint low = scrollView->minimumContentOffset();
        const CGPoint high = scrollView->maximumContentOffset();
        // Keeps `around` under the fingers. With offset 100, around 150 and ratio 2, the point is
        // 50 from the edge; zooming moves it to 300, so the new offset is 300 - 50 = 250.
        const CGPoint target = CGPointMake(around->x * ratio - (around->x - offset.x),
                                           around->y * ratio - (around->y - offset.y));
        // std::clamp needs its lower bound not to exceed the upper one. Should the maximum offset
        // lie below the minimum, the max makes both equal and the offset stays at the minimum.
        scrollView->setContentOffset(CGPointMake(std::clamp(target.x, low.x, std::max(low.x, high.x)),
                                                 std::clamp(target.y, low.y, std::max(low.y, high.y))));
    }
    return true;
}

// Works on a pinch recogniser found at the point, not on a scroll view's zoom as pinch does. The
// scale counts from the start of the gesture: Began sees 1, Changed and Ended see `scale`.
bool UITouchDriver::pinchAt(const std::shared_ptr<UIWindow>& window, CGPoint point, CGFloat scale) {
    if (!std::isfinite(scale) || scale <= 0) return false;
    Landing landing = land(window, point, 0);
    if (!landing.hit) return false;
    auto recognizer = firstTaker<UIPinchGestureRecognizer>(landing.chain, landing.touch,
                                                           [](UIPinchGestureRecognizer&) { return true; });
    if (!recognizer) return false;
    recognizer->setScale(1);
    recognizer->fire(UIGestureRecognizerStateBegan, landing.touch);
    recognizer->setScale(scale);
    recognizer->fire(UIGestureRecognizerStateChanged, landing.touch);
    recognizer->fire(UIGestureRecognizerStateEnded, landing.touch);
    recognizer->reset();
    return true;
}

bool UITouchDriver::spinDatePicker(const std::shared_ptr<UIDatePicker>& datePicker, NSDate date) {
    if (!datePicker || !datePicker->isEnabled()) return false;
    if (datePicker->datePickerMode() == UIDatePickerModeDate) {
        // The day wheels move; the time of day (in the calendar's zone) stays as it was.
        NSCalendar calendar = NSCalendar::currentCalendar();
        // Seconds since the start of the picker's day: 14:30 on a day without a clock change gives
        // 52200, which is then added to the start of the chosen day.
        double timeOfDay = datePicker->date().timeIntervalSinceDate(calendar.startOfDayForDate(datePicker->date()));
        date = calendar.startOfDayForDate(date).dateByAddingTimeInterval(timeOfDay);
    } else {
        double step = 60.0 * static_cast<double>(datePicker->minuteInterval());
        // Rounds down to a multiple of the interval: with 15 minutes the step is 900, so 1000
        // becomes 900. Using floor sends times before 1970 to the earlier step too, so -100
        // becomes -900.
        date = NSDate::dateWithTimeIntervalSince1970(std::floor(date.timeIntervalSince1970() / step) * step);
    }
    // The date is set before the event goes out, so a handler reads the new value. The event is
    // sent even when the date comes out the same.
    datePicker->setDate(date, true);
    datePicker->sendActionsForControlEvents(UIControlEventValueChanged);
    return true;
}
