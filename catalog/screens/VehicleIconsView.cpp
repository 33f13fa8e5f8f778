/*
 * Builds a card with a grid of icon buttons and a frame that marks the chosen one, then slides it
 * in from the right. Icon i gets tag i + 101 and the selected index is the tag less 100, so
 * indexes count from 1 while the icon and name arrays count from 0. A tap only changes
 * selectedIndex_m and moves the frame. Done fades the view out, then reports the index to the
 * delegate and removes the view.
 */
#include "catalog/screens/VehicleIconsView.h"

#include "catalog/screens/CatalogLook.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "shell/controls/TemplateImage.h"
#include "store/AppConstants.h"
#include "store/VehicleIconContainer.h"

namespace {
// The 80 high selection frame fits into one row with 2 to spare; a smaller value would let it
// reach into the neighbouring rows.
constexpr CGFloat kRowHeight = 82;
}

VehicleIconsView::VehicleIconsView(CGRect frame, int index) : UIView(frame), selectedIndex_m(index) {}

// Two steps, because build() calls shared_from_this(), which needs a shared_ptr that already owns
// the view.
std::shared_ptr<VehicleIconsView> VehicleIconsView::create(CGRect frame, int index) {
    auto view = std::make_shared<VehicleIconsView>(frame, index);
    view->build();
    return view;
}

void VehicleIconsView::build() {
    setBackgroundColor(UIColor::clearColor());
    const CGFloat W = bounds().size.width, H = bounds().size.height;
    scrollView_ = std::make_shared<UIScrollView>(bounds());
    scrollView_->setBounces(true);
    scrollView_->setAlwaysBounceVertical(true);
    addSubview(scrollView_);
    // Starts one full width to the right, out of sight, for the animation at the end of build() to
    // bring in.
    card_ = std::make_shared<UIView>(CGRectMake(W, 0, W, H));
    CatalogLook::styleCard(*card_);
    card_->setBackgroundColor(UIColor::whiteColor());
    scrollView_->addSubview(card_);
    card_->addSubview(CatalogLook::titleBar(CGRectMake(0, 0, W, 50), CGRectMake(0, 0, W, 50), "Select Vehicle",
                                            CatalogLook::avenirMedium(18)));
    // The view owns the buttons and the buttons own their handlers, so a strong pointer in a
    // handler would form a cycle and the view would never be freed.
    std::weak_ptr<VehicleIconsView> weak = std::static_pointer_cast<VehicleIconsView>(shared_from_this());
    auto done = CatalogLook::barButton(CGRectMake(static_cast<int>(W - 70), 0, 65, 50), "Done");
    done->setAnswersEscape();  // its only way out
    done->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->saveButtonTapped();
    });
    card_->addSubview(done);

    grid_ = std::make_shared<UIView>(CGRectMake(0, 70, W, H - 50));
    grid_->setBackgroundColor(UIColor::clearColor());
    card_->addSubview(grid_);
    const auto& icons = VehicleIconContainer::sharedInstance().getIconsArr();
    const auto& names = VehicleIconContainer::sharedInstance().getIconNamesArr();
    // Whole-number column widths. For W = 375 the width is 187, 375 / 187 gives 2 columns, and the
    // 1 left over becomes a margin of 0 because the halving is an integer division.
    const CGFloat columnWidth = static_cast<int>(W / 2);
    const long columns = static_cast<long>(grid_->bounds().size.width / columnWidth);
    const CGFloat margin = static_cast<int>(grid_->bounds().size.width - columns * columnWidth) / 2;
    for (long i = 0; i < static_cast<long>(icons.size()); ++i) {
        // With W = 375, i = 3 falls in column 1 of row 1: x = 187 and y0 = 82, so its button
        // starts at y = 92.
        const CGFloat x = margin + (i % columns) * columnWidth, y0 = margin + (i / columns) * kRowHeight;
        auto button = std::make_shared<UIButton>(CGRectMake(x, y0 + 10, columnWidth, kRowHeight));
        button->setBackgroundColor(UIColor::clearColor());
        button->setTintColor(AppConstants::app_theme_color());
        // Tags start above 100 to stay clear of 0, the tag a UIKit view has by default, which a
        // lookup by tag could otherwise hit.
        button->setTag(i + 101);
        button->addTarget(UIControlEventTouchUpInside, [weak, tag = i + 101](const auto&) {
            if (auto self = weak.lock()) self->vehicleIconTapped(tag);
        });
        auto image = templateImageWithColor(UIImage::imageNamed(icons[i]), AppConstants::app_theme_color());
        auto icon = std::make_shared<UIImageView>(image);
        // Without an image the icon still gets a 40 by 30 frame, so the centring below has a size
        // to work with.
        const CGSize size = image ? image->size() : CGSizeMake(40, 30);
        icon->setFrame(CGRectMake((columnWidth - size.width) / 2, 15, size.width, size.height));
        icon->setUserInteractionEnabled(false);
        button->addSubview(icon);
        grid_->addSubview(button);
        grid_->addSubview(CatalogLook::label(CGRectMake(x, y0 + 60, columnWidth, 20), names[i],
                                             CatalogLook::avenirMedium(15), AppConstants::app_theme_color(),
                                             NSTextAlignment::Center));
    }
    // 0 means no type was chosen yet and falls back to the first. This must come before
    // centreOf(), since no button has tag 100, and it also means Done without a tap reports 1.
    if (selectedIndex_m == 0) selectedIndex_m = 1;
    selection_ = std::make_shared<UIView>(CGRectMake(0, 0, 110, 80));
    selection_->setCenter(centreOf(selectedIndex_m + 100));
    selection_->layer()->setCornerRadius(5);
    selection_->layer()->setBorderColor(AppConstants::blue_border_color());
    selection_->layer()->setBorderWidth(0.33);
    selection_->setBackgroundColor(AppConstants::blue_selection_color());
    // The frame is added last and lies over the chosen button, so it must let touches through to
    // it.
    selection_->setUserInteractionEnabled(false);
    grid_->addSubview(selection_);

    UIView::animateWithDuration(0.5, 0, 0.8, 0.8, UIViewAnimationOptionCurveLinear,
                                [card = card_] {
                                    card->setFrame(CGRectMake(0, 0, card->frame().size.width,
                                                              card->frame().size.height));
                                    card->setAlpha(1);
                                },
                                nullptr);
}

// Finds the button by its tag, so it works only after the grid has been filled; an unknown tag
// gives the grid's origin.
CGPoint VehicleIconsView::centreOf(long tag) const {
    auto button = grid_->viewWithTag(tag);
    return button ? button->center() : CGPointMake(0, 0);
}

// The index changes at once and only the frame takes time to follow, so Done pressed during the
// movement already reports the new type.
void VehicleIconsView::vehicleIconTapped(long tag) {
    selectedIndex_m = static_cast<int>(tag - 100);
    const CGPoint target = centreOf(tag);
    UIView::animateWithDuration(0.75, 0, 0.8, 1.0 / 3, UIViewAnimationOptionCurveLinear,
                                [view = selection_, target] { view->setCenter(target); }, nullptr);
}

void VehicleIconsView::saveButtonTapped() {
    // The view stays on screen during the half-second fade; the flag keeps a second tap on Done
    // from reporting the choice twice.
    if (done_) return;
    done_ = true;
    std::weak_ptr<VehicleIconsView> weak = std::static_pointer_cast<VehicleIconsView>(shared_from_this());
    UIView::animateWithDuration(0.5, 0, 1.0, 1.0, UIViewAnimationOptionCurveEaseInOut,
                                [self = shared_from_this()] { self->setAlpha(0); },
                                [weak](bool) {
                                    // The locked pointer also keeps the view alive through this
                                    // block, as removeFromSuperview() may drop the last other
                                    // reference to it.
                                    auto self = weak.lock();
                                    if (!self) return;
                                    if (auto listener = self->delegate_.lock())
                                        listener->didVehicleIconSelected(self->selectedIndex_m);
                                    self->removeFromSuperview();
                                });
}
