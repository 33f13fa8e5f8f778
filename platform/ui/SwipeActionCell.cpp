/*
 * Turns a left swipe on a table cell into a call of one stored trigger. The recogniser is added
 * when the cell first changes superview, and its callback runs swiped, which moves the content
 * aside before calling the trigger. The content then stays aside until slideBack is called.
 */
#include "platform/ui/SwipeActionCell.h"

#include "platform/ui/UISwipeGestureRecognizer.h"

SwipeActionCell::SwipeActionCell(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyleDefault, std::move(reuseIdentifier)) {}

void SwipeActionCell::setRightTrigger(std::shared_ptr<UIColor> color, std::shared_ptr<UIImage> image,
                                      Trigger trigger) {
    triggerColor_ = std::move(color);
    triggerImage_ = std::move(image);
    trigger_ = std::move(trigger);
}

void SwipeActionCell::didMoveToSuperview() {
    UITableViewCell::didMoveToSuperview();
    // The recogniser holds the cell weakly; it is added once the cell is owned.
    if (recognizerAdded_) return;
    // Set at once, so later moves between superviews do not add a second recogniser.
    recognizerAdded_ = true;
    std::weak_ptr<SwipeActionCell> weak = std::static_pointer_cast<SwipeActionCell>(shared_from_this());
    auto swipe = std::make_shared<UISwipeGestureRecognizer>([weak](const std::shared_ptr<UIGestureRecognizer>&) {
        if (auto cell = weak.lock()) cell->swiped();
    });
    swipe->setDirection(UISwipeGestureRecognizerDirectionLeft);
    addGestureRecognizer(swipe);
}

void SwipeActionCell::swiped() {
    if (!trigger_) return;
    // The content goes one full width to the left: on a 320-point row its offset is -320.
    contentView()->setTransform(CGAffineTransformMakeTranslation(-bounds().size.width, 0));
    trigger_(std::static_pointer_cast<SwipeActionCell>(shared_from_this()));
}

void SwipeActionCell::slideBack() {
    UIView::animateWithDuration(0.3, [view = contentView()] { view->setTransform(CGAffineTransformIdentity); });
}
