/*
 * Runs a table's swipe to delete with a single button that moves from cell to cell. The pan that
 * attach adds asks SidewaysToDelete whether it may begin, then feeds panned, which follows the row
 * in dragged_ and on release either records it in open_ or sends it back. show moves row and
 * button together, and close and forget use it to bring rows home. Both pointers are weak, so
 * being open does not keep a cell alive.
 */
#include "platform/ui/TableRowSwipe.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/TextMeasuring.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIPanGestureRecognizer.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"

namespace {
constexpr CGFloat kTitleSize = 17;

// The cell's parts that move with the row; its background stays, under the button.
void moveRow(UITableViewCell& cell, CGFloat offset) {
    const CGAffineTransform moved = CGAffineTransformMakeTranslation(offset, 0);
    cell.contentView()->setTransform(moved);
    // The accessory view gets the same offset as the content, so the two stay aligned.
    if (const auto& accessory = cell.accessoryView()) accessory->setTransform(moved);
}

// Null unless the table is the cell's direct superview, so a cell outside a table starts no drag.
std::shared_ptr<UITableView> tableOf(const UIView& cell) {
    return std::dynamic_pointer_cast<UITableView>(cell.superview());
}
}  // namespace

// A drag mostly sideways, to the left on a closed row (either way on the open
// one), on a row the table lets the user delete; anything else scrolls the table.
class SidewaysToDelete : public UIGestureRecognizerDelegate {
public:
    explicit SidewaysToDelete(TableRowSwipe& swipe) : swipe_(swipe) {}
    bool gestureRecognizerShouldBegin(const std::shared_ptr<UIGestureRecognizer>& recognizer) override {
        auto pan = std::dynamic_pointer_cast<UIPanGestureRecognizer>(recognizer);
        auto cell = pan ? std::dynamic_pointer_cast<UITableViewCell>(pan->view()) : nullptr;
        auto table = cell ? tableOf(*cell) : nullptr;
        if (!table) return false;
        const CGPoint velocity = pan->velocityInView(nullptr);
        if (std::fabs(velocity.x) <= std::fabs(velocity.y)) return false;
        // A closed row has nothing to uncover on its left, so only the open one may be dragged to
        // the right.
        if (velocity.x > 0 && swipe_.openCell() != cell) return false;
        auto indexPath = table->indexPathForCell(cell);
        return indexPath && table->canSwipeToDelete(*indexPath);
    }

private:
    TableRowSwipe& swipe_;
};

TableRowSwipe::TableRowSwipe(UITableView& table) : table_(table) {
    button_ = std::make_shared<UIButton>();
    button_->setTitle("Delete", UIControlStateNormal);
    button_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button_->titleLabel()->setFont(TextMeasuring::systemFontOfSize(kTitleSize));
    button_->setBackgroundColor(UIColor::colorWithRed(1, 59 / 255.0, 48 / 255.0, 1));
    sideways_ = std::make_shared<SidewaysToDelete>(*this);
}

TableRowSwipe::~TableRowSwipe() = default;

CGFloat TableRowSwipe::buttonWidth() const {
    // A width of 0 means unbounded to sizeOfText. Without a measurer the title counts as 0 wide
    // and the minimum applies.
    const CGFloat title = TextMeasuring::sizeOfText("Delete", button_->titleLabel()->font(), 0, 1).width;
    // A title 51.2 points wide gives 52 + 2 * 15 = 82; one of 40 gives 70, which is raised to 74.
    return std::max(kMinimumButtonWidth, std::ceil(title) + 2 * kButtonMargin);
}

void TableRowSwipe::attach(const std::shared_ptr<UITableViewCell>& cell) {
    // The shared delegate marks a recogniser as this object's own, so attaching a reused cell
    // again adds nothing.
    for (const auto& recognizer : cell->gestureRecognizers())
        if (recognizer->delegate() == sideways_) return;
    auto pan = std::make_shared<UIPanGestureRecognizer>([](const std::shared_ptr<UIGestureRecognizer>& recognizer) {
        // The cell may outlive its table (a data source keeps it): the table is asked anew.
        auto cell = recognizer->view();
        auto table = cell ? tableOf(*cell) : nullptr;
        if (table) table->rowSwipe_->panned(std::static_pointer_cast<UIPanGestureRecognizer>(recognizer));
    });
    pan->setDelegate(sideways_);
    cell->addGestureRecognizer(pan);
    if (!buttonTargetAdded_) {
        // Once the table is owned (not while it is being made).
        buttonTargetAdded_ = true;
        // Held weakly, so the button's target does not keep the table alive.
        std::weak_ptr<UITableView> table = std::static_pointer_cast<UITableView>(table_.shared_from_this());
        button_->addTarget(UIControlEventTouchUpInside, [table](const auto&) {
            if (auto shown = table.lock()) shown->rowSwipe_->deleteTapped();
        });
    }
}

void TableRowSwipe::panned(const std::shared_ptr<UIPanGestureRecognizer>& pan) {
    auto cell = std::static_pointer_cast<UITableViewCell>(pan->view());
    const CGFloat width = cell->bounds().size.width;
    const CGFloat button = buttonWidth();
    switch (pan->state()) {
        case UIGestureRecognizerStateBegan:
            // Another open row goes back first. close also clears dragged_, so it has to run
            // before the new cell is stored there.
            if (openCell() != cell) close(true);
            dragged_ = cell;
            // An open row starts from where it rests: with an 82-point button, a drag of 50 to the
            // right leaves it at -82 + 50 = -32.
            dragStart_ = openCell() == cell ? -button : 0;
            // Cleared only after dragStart_ has been worked out from it; a row being dragged does
            // not count as open.
            open_.reset();
            break;
        case UIGestureRecognizerStateChanged:
            // close or forget may have ended this drag already; later moves of the same finger are
            // then ignored.
            if (dragged_.lock() != cell) return;
            // The row follows the finger to the left, no further than its own width.
            show(cell, std::clamp(dragStart_ + pan->translationInView(nullptr).x, -width, CGFloat(0)), false);
            break;
        case UIGestureRecognizerStateEnded: {
            if (dragged_.lock() != cell) return;
            dragged_.reset();
            const CGFloat offset = std::clamp(dragStart_ + pan->translationInView(nullptr).x, -width, CGFloat(0));
            // With an 82-point button, letting go at -41 or beyond opens the row, while -40 sends
            // it back.
            if (offset <= -button / 2) {
                open_ = cell;
                show(cell, -button, true);
            } else {
                show(cell, 0, true);
            }
            break;
        }
        default:
            // A cancelled drag closes the row, even if it was open when the drag began.
            if (dragged_.lock() == cell) close(true);
            break;
    }
}

void TableRowSwipe::show(const std::shared_ptr<UITableViewCell>& cell, CGFloat offset, bool animated) {
    const CGRect bounds = cell->bounds();
    // Only a row being uncovered takes the button; one returning to 0 must not pull it out of
    // another cell.
    if (offset < 0 && button_->superview() != cell) {
        // On top of the row's parts, in the strip they uncover.
        button_->removeFromSuperview();
        // Starts with no width at the right edge, so the button grows from there as the row moves.
        button_->setFrame(CGRectMake(bounds.size.width, 0, 0, bounds.size.height));
        cell->addSubview(button_);
    }
    // The blocks hold the cell and button and copy the geometry, since an animation outlasts this
    // call. An offset of -82 on a 320-point row puts the button at x = 238, 82 wide.
    auto place = [cell, button = button_, bounds, offset] {
        moveRow(*cell, offset);
        if (button->superview() == cell)
            button->setFrame(CGRectMake(bounds.size.width + offset, 0, -offset, bounds.size.height));
    };
    auto done = [cell, button = button_, offset](bool) {
        // The button's width is checked too: if the row was opened again during its slide back,
        // the button has a width and must stay.
        if (offset == 0 && button->superview() == cell && button->frame().size.width == 0) button->removeFromSuperview();
    };
    if (animated) {
        UIView::animateWithDuration(kSlide, place, done);
    } else {
        place();
        done(true);
    }
}

bool TableRowSwipe::close(bool animated) {
    bool moved = false;
    // A cell that no longer exists does not count as moved, but its pointer is cleared all the
    // same.
    for (auto* which : {&open_, &dragged_}) {
        if (auto cell = which->lock()) {
            show(cell, 0, animated);
            moved = true;
        }
        which->reset();
    }
    return moved;
}

void TableRowSwipe::forget(const UITableViewCell& cell) {
    for (auto* which : {&open_, &dragged_}) {
        auto held = which->lock();
        if (held.get() != &cell) continue;
        // Without animation the row is home before this returns, so the cell does not leave the
        // table shifted.
        show(held, 0, false);
        which->reset();
    }
    // An animated close clears open_ at once but leaves the button in the cell until the slide
    // ends, so it is also looked for here.
    if (button_->superview().get() == &cell) button_->removeFromSuperview();
}

void TableRowSwipe::deleteTapped() {
    auto cell = openCell();
    // The index path is read before the row closes and the delete is passed on. With no open row,
    // or a cell the table cannot place, nothing is deleted.
    auto indexPath = cell ? table_.indexPathForCell(cell) : std::nullopt;
    close(true);
    if (indexPath) table_.userDeleteRow(*indexPath);
}
