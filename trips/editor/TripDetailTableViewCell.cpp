/*
 * Builds and lays out one table cell that can serve as several kinds of row. The constructor
 * creates the parts for all of them at once, in two overlapping groups: containerView_ for icon,
 * title, value and odometer field, and addressContainerView_ for the two addresses. The caller
 * fills and hides parts to choose the kind, and layoutSubviews and sizeThatFits then read that
 * state. Contents must therefore be set before the cell is measured, and a change of kind on a
 * reused cell needs a new layout pass.
 */
#include "trips/editor/TripDetailTableViewCell.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "trips/maps/PlaceContainerView.h"

namespace {
constexpr CGFloat kRow = 50;
constexpr CGFloat kAddressRow = 96;
constexpr CGFloat kIcon = 24;
// The icon spans 15 to 39, which leaves 11 before the title.
constexpr CGFloat kTitleLeft = 50;
constexpr CGFloat kFieldGap = 8;
}  // namespace

TripDetailTableViewCell::TripDetailTableViewCell(UITableViewCellStyle style, const std::string& identifier)
    : UITableViewCell(style, identifier) {
    build();
}

// The layout of the interface file "TripDetailTableViewCell".
void TripDetailTableViewCell::build() {
    auto content = contentView();
    containerView_ = std::make_shared<UIView>();
    content->addSubview(containerView_);
    iconImageView_ = std::make_shared<UIImageView>();
    iconImageView_->setContentMode(UIViewContentModeScaleAspectFit);
    textLabel_ = std::make_shared<UILabel>();
    detailTextLabel_ = std::make_shared<UILabel>();
    detailTextLabel_->setTextAlignment(NSTextAlignment::Right);
    miniDetailTextLabel_ = std::make_shared<UILabel>();
    miniDetailTextLabel_->setTextAlignment(NSTextAlignment::Right);
    unitLabel_ = std::make_shared<UILabel>();
    rightArrowImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("rightArrow"));
    rightArrowImageView_->setContentMode(UIViewContentModeScaleAspectFit);
    odoTextField_ = std::make_shared<UITextField>();
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{
             iconImageView_, textLabel_, detailTextLabel_, miniDetailTextLabel_, unitLabel_, rightArrowImageView_,
             odoTextField_})
        containerView_->addSubview(view);

    addressContainerView_ = std::make_shared<PlaceContainerView>(CGRectZero);
    pathIconView_ = std::make_shared<UIView>();
    // The line runs from 10 to 46 and the dots cover 2 to 12 and 44 to 54, so its ends lie under
    // them. It is 2 wide from x = 4, which centres it at 5, like the dots.
    auto line = std::make_shared<UIView>(CGRectMake(4, 10, 2, 36));
    line->setBackgroundColor(UIColor::colorWithWhite(0.8, 1));
    auto origin = std::make_shared<UIView>(CGRectMake(0, 2, 10, 10));
    auto destination = std::make_shared<UIView>(CGRectMake(0, 44, 10, 10));
    // Half the 10 point side, which turns the squares into circles.
    for (const auto& dot : {origin, destination}) dot->layer()->setCornerRadius(5);
    origin->setBackgroundColor(UIColor::colorWithRed(0.2, 0.7, 0.3, 1));
    destination->setBackgroundColor(UIColor::colorWithRed(0.9, 0.3, 0.3, 1));
    // The line goes in first, so the dots are drawn over its ends.
    for (const auto& part : {line, origin, destination}) pathIconView_->addSubview(part);
    originTimeLabel_ = std::make_shared<UILabel>();
    originAddressLabel_ = std::make_shared<UILabel>();
    destinationTimeLabel_ = std::make_shared<UILabel>();
    destinationAddressLabel_ = std::make_shared<UILabel>();
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{
             pathIconView_, originTimeLabel_, originAddressLabel_, destinationTimeLabel_, destinationAddressLabel_})
        addressContainerView_->addSubview(view);
    content->addSubview(addressContainerView_);
}

void TripDetailTableViewCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGRect area = contentView()->bounds();
    const CGFloat w = area.size.width;
    const CGFloat h = area.size.height;
    containerView_->setFrame(area);
    iconImageView_->setFrame(CGRectMake(15, (h - kIcon) / 2, kIcon, kIcon));
    // The title's label covers its words only, and the odometer field begins
    // after them: the outline the field shows when it refuses a key goes
    // round the field, clear of the title.
    const CGFloat titleRoom = w * 0.45;
    // Rounded up, so that a fractional width doesn't cut the last letter, and capped at 45% of the
    // row.
    const CGFloat titleWidth = std::min(titleRoom, std::ceil(textLabel_->sizeThatFits(CGSizeMake(titleRoom, h)).width));
    textLabel_->setFrame(CGRectMake(kTitleLeft, 0, titleWidth, h));
    const CGFloat valueRight = w - 35;
    // With w = 300 the value area ends at 265. A title 60 wide gives max(135, 118) = 135, while
    // one 101 wide gives 159 and a field of 106.
    const CGFloat fieldLeft = std::max(w * 0.45, kTitleLeft + titleWidth + kFieldGap);
    // A visible unit takes 24 off the value: 22 for its label and a gap of 2. This depends on the
    // unit's hidden flag at the time of layout.
    detailTextLabel_->setFrame(CGRectMake(w * 0.4, 0, valueRight - w * 0.4 - (unitLabel_->isHidden() ? 0 : 24), h));
    unitLabel_->setFrame(CGRectMake(valueRight - 22, 0, 22, h));
    miniDetailTextLabel_->setFrame(CGRectMake(w * 0.35, 4, valueRight - w * 0.35, h - 8));
    // In a narrow cell the field's start can pass valueRight; the clamp keeps its width from going
    // negative.
    odoTextField_->setFrame(CGRectMake(fieldLeft, 8, std::max<CGFloat>(0, valueRight - fieldLeft), h - 16));
    rightArrowImageView_->setFrame(CGRectMake(w - 28, (h - 14) / 2, 14, 14));
    // Ends 35 short of the row, because the arrow in the other container starts at w - 28.
    addressContainerView_->setFrame(CGRectMake(0, 0, w - 35, h));
    // In a 96 high row the icon starts at 20, so its dots centre on 27 and 69. The address labels
    // below span 10 to 44 and 52 to 86 and have the same centres.
    pathIconView_->setFrame(CGRectMake(20, (h - 56) / 2, 10, 56));
    const CGFloat timeWidth = 75;
    const CGFloat textLeft = 45;
    originAddressLabel_->setFrame(CGRectMake(textLeft, 10, w - 35 - textLeft - timeWidth, 34));
    originTimeLabel_->setFrame(CGRectMake(w - 35 - timeWidth, 10, timeWidth, 34));
    destinationAddressLabel_->setFrame(CGRectMake(textLeft, h - 44, w - 35 - textLeft - timeWidth, 34));
    destinationTimeLabel_->setFrame(CGRectMake(w - 35 - timeWidth, h - 44, timeWidth, 34));
}

// The first match wins: a visible address block gives 96, a filled small value 64 and anything
// else 50. The pointer checks let it answer before build has created the parts.
CGSize TripDetailTableViewCell::sizeThatFits(CGSize size) const {
    if (addressContainerView_ && !addressContainerView_->isHidden()) return CGSizeMake(size.width, kAddressRow);
    if (miniDetailTextLabel_ && !miniDetailTextLabel_->text().empty()) return CGSizeMake(size.width, 64);
    return CGSizeMake(size.width, kRow);
}
