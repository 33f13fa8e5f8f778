/*
 * A cell that stacks, from back to front, an optional background, a background for the selected or
 * highlighted state, and the content view. attachParts() keeps the first and last in place, while
 * showSelection() adds and removes the middle one as the two flags change.
 */
#include "platform/ui/UICollectionViewCell.h"

UICollectionViewCell::UICollectionViewCell(CGRect frame)
    : UIView(frame), contentView_(std::make_shared<UIView>(CGRect{CGPointZero, frame.size})) {}

const std::shared_ptr<UIView>& UICollectionViewCell::contentView() const {
    attachParts();
    return contentView_;
}

void UICollectionViewCell::setBackgroundView(std::shared_ptr<UIView> view) {
    // Removed only if it is another view and still belongs to this cell, so setting the same view
    // again doesn't detach it.
    if (backgroundView_ && backgroundView_ != view && backgroundView_->superview().get() == this)
        backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    attachParts();
    setNeedsLayout();
}

void UICollectionViewCell::setSelectedBackgroundView(std::shared_ptr<UIView> view) {
    if (selectedBackgroundView_ && selectedBackgroundView_ != view &&
        selectedBackgroundView_->superview().get() == this)
        selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    showSelection();
}

void UICollectionViewCell::setSelected(bool selected) {
    selected_ = selected;
    showSelection();
}

void UICollectionViewCell::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    showSelection();
}

void UICollectionViewCell::prepareForReuse() {
    // Going through the setters takes the selected background off screen as well as clearing the
    // flags.
    setSelected(false);
    setHighlighted(false);
}

void UICollectionViewCell::attachParts() const {
    // Parts made while the cell is still being constructed join it later.
    if (UIResponder::weak_from_this().expired()) return;
    auto* self = const_cast<UICollectionViewCell*>(this);
    // Index 0 keeps the background at the back even when the content view was attached earlier.
    if (backgroundView_ && backgroundView_->superview().get() != this) self->insertSubview(backgroundView_, 0);
    if (contentView_->superview().get() != this) {
        if (backgroundView_)
            self->insertSubview_aboveSubview(contentView_, backgroundView_);
        else
            self->insertSubview(contentView_, 0);
    }
}

void UICollectionViewCell::showSelection() {
    if (!selectedBackgroundView_ || UIResponder::weak_from_this().expired()) return;
    // Either flag is enough, so a selected cell keeps its background when the highlight ends.
    bool show = selected_ || highlighted_;
    bool shown = selectedBackgroundView_->superview().get() == this;
    if (show && !shown) {
        // The content view must already be a subview, since the new view is inserted relative to
        // it.
        attachParts();
        selectedBackgroundView_->setFrame(CGRect{CGPointZero, bounds().size});
        insertSubview_belowSubview(selectedBackgroundView_, contentView_);
    } else if (!show && shown) {
        selectedBackgroundView_->removeFromSuperview();
    }
}

void UICollectionViewCell::didMoveToSuperview() { attachParts(); }

void UICollectionViewCell::layoutSubviews() {
    attachParts();
    CGRect b{CGPointZero, bounds().size};
    contentView_->setFrame(b);
    if (backgroundView_) backgroundView_->setFrame(b);
    // Sized even while it isn't shown.
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(b);
}
