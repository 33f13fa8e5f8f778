/*
 * Shows a section title in a content view that fills the bounds, and retries attaching that view
 * on access, on a superview change and on layout, since it can join only once a shared_ptr owns
 * this object.
 */
#include "platform/ui/UITableViewHeaderFooterView.h"

#include <algorithm>

UITableViewHeaderFooterView::UITableViewHeaderFooterView(std::string reuseIdentifier)
    : reuseIdentifier_(std::move(reuseIdentifier)),
      contentView_(std::make_shared<UIView>()),
      textLabel_(std::make_shared<UILabel>()) {
    contentView_->addSubview(textLabel_);
    textLabel_->setTextColor(UIColor::colorWithWhite(0.43, 1));
}

const std::shared_ptr<UIView>& UITableViewHeaderFooterView::contentView() const {
    attachParts();
    return contentView_;
}

void UITableViewHeaderFooterView::attachParts() const {
    if (UIResponder::weak_from_this().expired() || contentView_->superview().get() == this) return;
    const_cast<UITableViewHeaderFooterView*>(this)->insertSubview(contentView_, 0);
}

void UITableViewHeaderFooterView::didMoveToSuperview() { attachParts(); }

void UITableViewHeaderFooterView::layoutSubviews() {
    attachParts();
    CGSize size = bounds().size;
    contentView_->setFrame(CGRect{CGPointZero, size});
    // The margin applies on both sides: a width of 320 gives a 290-wide label, and widths under 30
    // give zero.
    textLabel_->setFrame(CGRectMake(kMargin, 0, std::max<CGFloat>(0, size.width - 2 * kMargin), size.height));
}
