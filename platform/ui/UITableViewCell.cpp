/*
 * Builds a table row from a content view holding the labels and image, with optional background,
 * selected background and accessory views placed directly on the cell. The constructor fills the
 * content view but leaves it unattached, because linking to the cell has to wait until a
 * shared_ptr owns it; attachParts makes that link later and is called again from several entry
 * points. Selection and highlight changes both go through showSelection, which inserts or removes
 * the selected background. Layout works from the right: the accessory takes its width first and
 * the content shares what is left.
 */
#include "platform/ui/UITableViewCell.h"

#include <algorithm>

#include "platform/ui/TextMeasuring.h"

UITableViewCell::UITableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UIView(CGRectMake(0, 0, kDefaultWidth, kDefaultHeight)),
      style_(style),
      reuseIdentifier_(std::move(reuseIdentifier)),
      contentView_(std::make_shared<UIView>(CGRectMake(0, 0, kDefaultWidth, kDefaultHeight))),
      textLabel_(std::make_shared<UILabel>()),
      imageView_(std::make_shared<UIImageView>()) {
    contentView_->addSubview(imageView_);
    contentView_->addSubview(textLabel_);
    // The default style leaves detailTextLabel_ null. The layout uses that label unchecked for the
    // other three styles, so this condition and the switch in layoutSubviews must agree.
    if (style_ != UITableViewCellStyleDefault) {
        detailTextLabel_ = std::make_shared<UILabel>();
        if (style_ == UITableViewCellStyleValue1) {
            detailTextLabel_->setTextAlignment(NSTextAlignment::Right);
            detailTextLabel_->setTextColor(UIColor::colorWithWhite(0.56, 1));
        }
        // The subtitle is set smaller under the title.
        if (style_ == UITableViewCellStyleSubtitle) detailTextLabel_->setFont(TextMeasuring::systemFontOfSize(12));
        contentView_->addSubview(detailTextLabel_);
    }
    setBackgroundColor(UIColor::whiteColor());
    // Runs after the defaults above, so that they cannot overwrite a value it sets.
    appearance().applyTo(*this);
}

UITableViewCell::UITableViewCell(CGRect frame) : UITableViewCell() { setFrame(frame); }

// Attaches first, so that once a shared_ptr owns the cell the caller gets a content view already
// in its hierarchy.
const std::shared_ptr<UIView>& UITableViewCell::contentView() const {
    attachParts();
    return contentView_;
}

const std::shared_ptr<UILabel>& UITableViewCell::textLabel() const { return textLabel_; }

std::shared_ptr<UILabel> UITableViewCell::detailTextLabel() const { return detailTextLabel_; }

const std::shared_ptr<UIImageView>& UITableViewCell::imageView() const { return imageView_; }

void UITableViewCell::setAccessoryType(UITableViewCellAccessoryType type) {
    accessoryType_ = type;
    setNeedsLayout();
}

void UITableViewCell::setAccessoryView(std::shared_ptr<UIView> view) {
    // The old view is detached only while this cell is still its parent; one that has since moved
    // elsewhere stays there. Setting the same view again leaves it in place, and nullptr just
    // clears the slot.
    if (accessoryView_ && accessoryView_ != view && accessoryView_->superview().get() == this)
        accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    attachParts();
    setNeedsLayout();
}

void UITableViewCell::setBackgroundView(std::shared_ptr<UIView> view) {
    if (backgroundView_ && backgroundView_ != view && backgroundView_->superview().get() == this)
        backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    attachParts();
    setNeedsLayout();
}

void UITableViewCell::setSelectedBackgroundView(std::shared_ptr<UIView> view) {
    if (selectedBackgroundView_ && selectedBackgroundView_ != view &&
        selectedBackgroundView_->superview().get() == this)
        selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    // A cell that is already selected or highlighted shows the new view at once.
    showSelection();
    setNeedsLayout();
}

void UITableViewCell::setSelected(bool selected, bool animated) {
    (void)animated;
    selected_ = selected;
    showSelection();
}

void UITableViewCell::setHighlighted(bool highlighted, bool animated) {
    (void)animated;
    highlighted_ = highlighted;
    showSelection();
}

// Goes through the virtual setters, so overrides in subclasses run too. Text, image, accessory and
// backgrounds keep their old values, so whoever refills the cell must set or clear them.
void UITableViewCell::prepareForReuse() {
    setSelected(false, false);
    setHighlighted(false, false);
}

// Safe to repeat: a part is inserted only if its parent is not already this cell. It is const
// because contentView() is, hence the cast below.
void UITableViewCell::attachParts() const {
    // Parts made while the cell is still being constructed join it later.
    if (UIResponder::weak_from_this().expired()) return;
    auto* self = const_cast<UITableViewCell*>(this);
    // Index 0 puts the background behind a content view that was attached earlier.
    if (backgroundView_ && backgroundView_->superview().get() != this) self->insertSubview(backgroundView_, 0);
    if (contentView_->superview().get() != this) {
        if (backgroundView_)
            self->insertSubview_aboveSubview(contentView_, backgroundView_);
        else
            self->insertSubview(contentView_, 0);
    }
    if (accessoryView_ && accessoryView_->superview().get() != this) self->addSubview(accessoryView_);
}

void UITableViewCell::showSelection() {
    if (!selectedBackgroundView_ || UIResponder::weak_from_this().expired()) return;
    bool show = (selected_ || highlighted_) && selectionStyle_ != UITableViewCellSelectionStyleNone;
    bool shown = selectedBackgroundView_->superview().get() == this;
    if (show && !shown) {
        // The content view must be a subview before it can serve as the reference for the
        // insertion below, which places the selected background over the plain one and under the
        // content.
        attachParts();
        selectedBackgroundView_->setFrame(CGRect{CGPointZero, bounds().size});
        insertSubview_belowSubview(selectedBackgroundView_, contentView_);
    } else if (!show && shown) {
        selectedBackgroundView_->removeFromSuperview();
    }
}

void UITableViewCell::didMoveToSuperview() { attachParts(); }

void UITableViewCell::layoutSubviews() {
    attachParts();
    CGRect b = CGRect{CGPointZero, bounds().size};
    if (backgroundView_) backgroundView_->setFrame(b);
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(b);
    CGFloat accessory = 0;
    if (accessoryView_) {
        CGSize size = accessoryView_->frame().size;
        // A 20-wide accessory in a 320-wide cell takes 35: it sits at x 285, and the content is
        // 285 wide.
        accessory = size.width + kMargin;
        accessoryView_->setFrame(CGRectMake(b.size.width - kMargin - size.width, (b.size.height - size.height) / 2,
                                            size.width, size.height));
    } else if (accessoryType_ != UITableViewCellAccessoryNone) {
        accessory = kAccessoryWidth;
    }
    CGFloat width = std::max<CGFloat>(0, b.size.width - accessory);
    CGFloat height = b.size.height;
    contentView_->setFrame(CGRectMake(0, 0, width, height));

    CGFloat x = kMargin;
    CGSize image = TextMeasuring::sizeOfImage(imageView_->image());
    if (imageView_->image()) {
        image.height = std::min(image.height, height);
        imageView_->setFrame(CGRectMake(kMargin, (height - image.height) / 2, image.width, image.height));
        x += image.width + kMargin;
    } else {
        imageView_->setFrame(CGRectZero);
    }
    // With a 30-wide image in a 320-wide cell and no accessory, x is 60 and room is 245. The clamp
    // keeps narrow cells from giving negative widths.
    CGFloat room = std::max<CGFloat>(0, width - x - kMargin);
    switch (style_) {
        case UITableViewCellStyleDefault: textLabel_->setFrame(CGRectMake(x, 0, room, height)); break;
        case UITableViewCellStyleSubtitle:
            textLabel_->setFrame(CGRectMake(x, 0, room, height / 2));
            detailTextLabel_->setFrame(CGRectMake(x, height / 2, room, height / 2));
            break;
        case UITableViewCellStyleValue1: {
            // The title keeps what the detail (at most half the room) leaves.
            const std::string& detail = detailTextLabel_->text();
            // With room 290 and x 15, a detail measuring 200 is cut to 145 and placed at x 160,
            // leaving the title 130 after the gap. An empty detail takes neither width nor gap.
            const CGFloat detailWidth =
                detail.empty() ? 0
                               : std::min(room / 2, TextMeasuring::sizeOfText(detail, detailTextLabel_->font(), 0, 1).width);
            const CGFloat gap = detailWidth > 0 ? kMargin : 0;
            textLabel_->setFrame(CGRectMake(x, 0, std::max<CGFloat>(0, room - detailWidth - gap), height));
            detailTextLabel_->setFrame(CGRectMake(x + room - detailWidth, 0, detailWidth, height));
            break;
        }
        case UITableViewCellStyleValue2:
            textLabel_->setFrame(CGRectMake(x, 0, room / 2, height));
            detailTextLabel_->setFrame(CGRectMake(x + room / 2, 0, room / 2, height));
            break;
    }
}

// Returns the current height, 44 unless the frame was changed, without measuring the content; a
// cell whose height depends on its text has to override this.
CGSize UITableViewCell::sizeThatFits(CGSize size) const { return CGSizeMake(size.width, bounds().size.height); }
