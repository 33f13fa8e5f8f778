/*
 * Lets a row be dragged sideways over a coloured band and runs the action whose trigger the drag
 * has passed. Pan events arrive in panned, which turns the distance into a state, looks that state
 * up among the installed actions and hands the result to show. show places the content and
 * rebuilds the band under it at every step. On release the completion runs, and slideBack animates
 * the content home before the band is cleared.
 */
#include "platform/ui/SwipeStatesCell.h"

#include <cmath>

#include "platform/foundation/Dispatch.h"
#include "platform/ui/UIPanGestureRecognizer.h"

namespace {
// How long the action stays in view before the row slides back.
constexpr double kShowAction = 0.3;
constexpr double kSlide = 0.3;

// A drag that is mostly up or down scrolls the table, not the row.
class SidewaysOnly : public UIGestureRecognizerDelegate {
public:
    // Compares speeds as the drag starts: (300, 100) begins it, (100, 300) does not, and equal
    // speeds do. A recogniser that is not a pan is let through.
    bool gestureRecognizerShouldBegin(const std::shared_ptr<UIGestureRecognizer>& recognizer) override {
        auto pan = std::dynamic_pointer_cast<UIPanGestureRecognizer>(recognizer);
        if (!pan) return true;
        const CGPoint velocity = pan->velocityInView(nullptr);
        return std::fabs(velocity.y) <= std::fabs(velocity.x);
    }
};
}  // namespace

SwipeStatesCell::SwipeStatesCell(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyleDefault, std::move(reuseIdentifier)) {
    // The band is not a subview yet; show inserts it and fits it to the cell's current bounds.
    background_ = std::make_shared<UIView>(bounds());
    background_->setHidden(true);
}

void SwipeStatesCell::setSwipeGesture(std::shared_ptr<UIView> view, std::shared_ptr<UIColor> color, int mode,
                                      int state, Completion completion) {
    // A second call for the same state replaces the earlier action.
    actions_[state] = Action{std::move(view), std::move(color), mode, std::move(completion)};
}

// The farther trigger is tested first, since a fraction past it has passed the nearer one too. On
// a 320-point row, 80 points to the right is 0.25 and gives 1, 200 is 0.625 and gives 2, and -200
// gives 8.
int SwipeStatesCell::stateForFraction(CGFloat fraction) {
    if (fraction >= kSecondTrigger) return 2;
    if (fraction >= kFirstTrigger) return 1;
    if (fraction <= -kSecondTrigger) return 8;
    if (fraction <= -kFirstTrigger) return 4;
    return 0;
}

void SwipeStatesCell::prepareForReuse() {
    UITableViewCell::prepareForReuse();
    actions_.clear();
    // Puts the content back without animation and takes the old action's view out of the band, so
    // a row reused in mid-swipe starts at rest.
    show(0, nullptr);
}

void SwipeStatesCell::didMoveToSuperview() {
    UITableViewCell::didMoveToSuperview();
    // The recogniser holds the cell weakly; it is added once the cell is owned.
    if (recognizerAdded_) return;
    recognizerAdded_ = true;
    std::weak_ptr<SwipeStatesCell> weak = std::static_pointer_cast<SwipeStatesCell>(shared_from_this());
    auto pan = std::make_shared<UIPanGestureRecognizer>([weak](const std::shared_ptr<UIGestureRecognizer>& r) {
        if (auto cell = weak.lock()) cell->panned(std::static_pointer_cast<UIPanGestureRecognizer>(r));
    });
    // The cell keeps its own reference to the delegate, so the delegate's life does not depend on
    // how the recogniser holds it.
    sideways_ = std::make_shared<SidewaysOnly>();
    pan->setDelegate(sideways_);
    addGestureRecognizer(pan);
}

void SwipeStatesCell::panned(const std::shared_ptr<UIPanGestureRecognizer>& pan) {
    const CGPoint moved = pan->translationInView(nullptr);
    const CGFloat width = bounds().size.width;
    // A drag that is mostly up or down scrolls the table, not the row.
    if (width <= 0 || std::fabs(moved.x) < std::fabs(moved.y)) return;
    const int state = stateForFraction(moved.x / width);
    auto found = actions_.find(state);
    // Null when no action is installed for the state; show then paints a plain grey band.
    const Action* action = found == actions_.end() ? nullptr : &found->second;
    if (pan->state() == UIGestureRecognizerStateChanged || pan->state() == UIGestureRecognizerStateBegan) {
        show(moved.x, action);
        return;
    }
    // A drag that ends in another way, such as a cancelled one, resets the row at once and runs no
    // completion.
    if (pan->state() != UIGestureRecognizerStateEnded) {
        show(0, nullptr);
        return;
    }
    if (!action) {
        slideBack();
        return;
    }
    // The row stays where the finger let go, with the action in view, while the completion runs.
    show(moved.x, action);
    auto self = std::static_pointer_cast<SwipeStatesCell>(shared_from_this());
    if (action->completion) action->completion(self, state, action->mode);
    if (action->mode == kModeSwitch) {
        // Held weakly, so the wait does not keep a dropped cell alive.
        std::weak_ptr<SwipeStatesCell> weak = self;
        dispatch_after_main(kShowAction, [weak] {
            if (auto cell = weak.lock()) cell->slideBack();
        });
    }
}

void SwipeStatesCell::show(CGFloat offset, const Action* action) {
    contentView()->setTransform(CGAffineTransformMakeTranslation(offset, 0));
    // Under the row, whenever the content view was attached.
    insertSubview_belowSubview(background_, contentView());
    background_->setFrame(bounds());
    for (const auto& child : background_->subviews()) child->removeFromSuperview();
    background_->setHidden(offset == 0);
    background_->setBackgroundColor(action ? action->color : UIColor::colorWithWhite(0.9, 1));
    if (!action || !action->view) return;
    // The action's view sits in the strip the row uncovers.
    CGRect frame = action->view->frame();
    const CGFloat strip = std::fabs(offset);
    // Centres the view in the strip. With a 320-point row and a 20-point view, an offset of 100
    // gives x = (100 - 20) / 2 = 40, and -100 gives 320 - (100 + 20) / 2 = 260.
    frame.origin.x = offset > 0 ? (strip - frame.size.width) / 2 : bounds().size.width - (strip + frame.size.width) / 2;
    frame.origin.y = (bounds().size.height - frame.size.height) / 2;
    action->view->setFrame(frame);
    background_->addSubview(action->view);
}

void SwipeStatesCell::slideBack() {
    std::weak_ptr<SwipeStatesCell> weak = std::static_pointer_cast<SwipeStatesCell>(shared_from_this());
    UIView::animateWithDuration(kSlide, [view = contentView()] { view->setTransform(CGAffineTransformIdentity); },
                                [weak](bool) {
                                    // The band is cleared only after the slide, so its colour
                                    // stays under the row while that moves.
                                    if (auto cell = weak.lock()) cell->show(0, nullptr);
                                });
}
