/*
 * Builds a popup card with a two-column grid of mileage types and reports the choice to a
 * delegate. The selection lives in mileageRate_m and mileageName_m, with selectedIndex_m placing
 * the ring. A tap on an icon changes the type and clears the purpose, while the edit button opens
 * a picker whose answer comes back through didSelectMileageNameView. Both paths end in
 * updateLabels, which moves the ring and then refreshes the labels. The delegate hears nothing
 * until saveButtonTapped, which reports once and closes.
 */
#include "catalog/screens/MileageRateView.h"

#include "catalog/screens/CatalogLook.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "shell/controls/MileConstants.h"
#include "shell/controls/TemplateImage.h"
#include "shell/controls/ZVParentViewController.h"
#include "shell/controls/ZVStringUtils.h"
#include "store/AppConstants.h"

namespace {
constexpr CGFloat kCardHeight = 414;
constexpr CGFloat kCellHeight = 180;
constexpr CGFloat kIconSide = 105;
// Parallel to kTypes: the same index must give the icon, the name and the colour of one type.
const char* const kIcons[] = {"g_business.png", "g_others.png", "g_medical.png", "g_charity.png"};

std::shared_ptr<UIColor> colourOfType(long index) {
    switch (index) {
        case 1: return MileConstants::personalTextColor();
        case 2: return MileConstants::medicalTextColor();
        case 3: return MileConstants::charityTextColor();
        default: return MileConstants::businessTextColor();
    }
}
}  // namespace

// Stores the values only. build() needs weakSelf, which works once a shared_ptr owns the view, so
// it cannot run from here.
MileageRateView::MileageRateView(CGRect frame, CGRect, NSDate startDate, std::string mileageRate,
                                 std::string mileageName)
    : CatalogPopup(frame), mileageRate_m(std::move(mileageRate)), mileageName_m(std::move(mileageName)),
      startDate_(startDate) {}

std::shared_ptr<MileageRateView> MileageRateView::create(CGRect frame, CGRect cellFrame, NSDate startDate,
                                                         const std::string& mileageRate,
                                                         const std::string& mileageName) {
    auto view = std::make_shared<MileageRateView>(frame, cellFrame, startDate, mileageRate, mileageName);
    view->build();
    view->open();
    return view;
}

// Fills the grid row by row. With a cell width of 150, two per row and no margin, index 3 lands in
// column 1 and row 1, at x 150 and y 180.
CGRect MileageRateView::cellFrame(long index) const {
    return CGRectMake(margin_ + (index % perRow_) * cellWidth_, margin_ + (index / perRow_) * kCellHeight,
                      cellWidth_, kCellHeight);
}

// Translates the selected icon's place from scroll content to the card. With the scroll view at y
// 50 and an offset of -20, the first row's ring is at 50 + 0 + 20 = 70; in a cell 150 wide it is
// 22.5 from the left edge.
CGRect MileageRateView::ringFrame() const {
    const CGRect cell = cellFrame(selectedIndex_m);
    // The ring lies above the grid, in the card's coordinates.
    return CGRectMake(cell.origin.x + (cellWidth_ - kIconSide) / 2,
                      containerView_m->frame().origin.y + cell.origin.y - containerView_m->contentOffset().y,
                      kIconSide, kIconSide);
}

void MileageRateView::build() {
    const CGRect A = area();
    const CGFloat W = A.size.width, H = A.size.height;
    // A clear view over the whole popup, added ahead of the card so that it receives the taps that
    // miss the card.
    auto outside = std::make_shared<UIView>(bounds());
    outside->setBackgroundColor(UIColor::clearColor());
    // The handlers are held by this view's own subviews, so a strong pointer would keep the popup
    // from ever being freed.
    auto weak = weakSelf<MileageRateView>();
    outside->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](const auto&) {
        if (auto self = weak.lock()) self->saveButtonTapped();
    }));
    addSubview(outside);
    // For an area of 400 by 764 the card is inset by 20 on each side, 360 wide, and starts (764 -
    // 414) / 3.5 = 100 below the top.
    makeCard(CGRectMake(A.origin.x + 0.05 * W, A.origin.y + (H - kCardHeight) / 3.5, W - 2 * 0.05 * W, kCardHeight));
    const CGFloat cardWidth = card()->bounds().size.width;

    auto title = CatalogLook::label(CGRectMake(65, 0, cardWidth - 130, 50), "Select Type",
                                    CatalogLook::avenirMedium(18), AppConstants::app_navBar_title_color(),
                                    NSTextAlignment::Center);
    title->setAdjustsFontSizeToFitWidth(true);
    card()->addSubview(title);
    auto done = CatalogLook::barButton(CGRectMake(static_cast<int>(cardWidth - 70), 0, 65, 50), "Done");
    done->setAnswersEscape();
    done->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->saveButtonTapped();
    });
    card()->addSubview(done);

    containerView_m = std::make_shared<UIScrollView>(CGRectMake(0, 50, cardWidth, H - 50));
    containerView_m->setContentInset(UIEdgeInsetsMake(20, 0, 0, 0));
    containerView_m->setAlwaysBounceVertical(true);
    card()->addSubview(containerView_m);

    // Whole-point columns: a card 341 wide gives cells of 170, two per row, and a margin of 1 / 2
    // = 0 in integer division. These three values must be set before the first cellFrame call.
    cellWidth_ = static_cast<int>(cardWidth * 0.5);
    perRow_ = static_cast<long>(cardWidth / cellWidth_);
    margin_ = static_cast<int>(cardWidth - perRow_ * cellWidth_) / 2;
    selectedIndex_m = 0;
    for (long i = 0; i < 4; ++i) {
        // A rate that matches no type, such as "None", leaves the ring on index 0, in line with
        // saveButtonTapped turning "None" into "Business".
        if (mileageRate_m == kTypes[i]) selectedIndex_m = i;
        auto cell = std::make_shared<UIView>(cellFrame(i));
        // Tags are a base plus the index: 100 cell, 200 icon, 300 edit button, 400 name, 500
        // purpose. showSelectedType finds its views by the 300 and 500 ranges.
        cell->setTag(100 + i);
        auto icon = std::make_shared<UIButton>(CGRectMake((cellWidth_ - kIconSide) / 2, 0, kIconSide, kIconSide));
        icon->setImage(UIImage::imageNamed(kIcons[i]), UIControlStateNormal);
        icon->setTag(200 + i);
        icon->addTarget(UIControlEventTouchUpInside, [weak, i](const auto&) {
            if (auto self = weak.lock()) self->iconBtnTapped(i);
        });
        cell->addSubview(icon);
        auto font = CatalogLook::avenirMedium(18);
        // The name label is exactly as wide as its text, so the edit button can sit 5 points after
        // the last letter.
        const CGFloat textWidth = ZVStringUtils::widthOfString(kTypes[i], font);
        auto name = CatalogLook::label(CGRectMake((cellWidth_ - textWidth) / 2, kIconSide, textWidth, 30), kTypes[i],
                                       font, colourOfType(i), NSTextAlignment::Center);
        name->setTag(400 + i);
        cell->addSubview(name);
        auto purpose = CatalogLook::label(CGRectMake(10, 135, cellWidth_ - 20, 26), mileageName_m,
                                          CatalogLook::avenirMedium(15), colourOfType(i), NSTextAlignment::Center);
        purpose->setTag(500 + i);
        cell->addSubview(purpose);
        auto edit = std::make_shared<UIButton>(CGRectMake(CGRectGetMaxX(name->frame()) + 5, kIconSide, 26, 26));
        edit->setTintColor(UIColor::colorWithWhite(172.0 / 255, 1));
        edit->setImage(templateImageWithColor(UIImage::imageNamed("favAddress"), edit->tintColor()),
                       UIControlStateNormal);
        edit->setTag(300 + i);
        edit->addTarget(UIControlEventTouchUpInside, [weak, i](const auto&) {
            if (auto self = weak.lock()) self->selMileageNameTapped(i);
        });
        cell->addSubview(edit);
        containerView_m->addSubview(cell);
    }
    showSelectedType();
    // Created after the loop, when selectedIndex_m is settled, and added after the scroll view so
    // that it is drawn over the icons.
    selView_m = std::make_shared<UIView>(ringFrame());
    // Close to half of the 105 side, which makes the square look round.
    selView_m->layer()->setCornerRadius(52);
    selView_m->layer()->setBorderColor(AppConstants::app_theme_color());
    selView_m->layer()->setBorderWidth(0.33);
    selView_m->setBackgroundColor(AppConstants::blue_selection_color());
    card()->addSubview(selView_m);
}

// Goes by mileageRate_m, not by the index: with "None" no purpose and no edit button is visible
// until an icon is tapped.
void MileageRateView::showSelectedType() {
    for (long i = 0; i < 4; ++i) {
        const bool selected = mileageRate_m == kTypes[i];
        auto purpose = std::dynamic_pointer_cast<UILabel>(containerView_m->viewWithTag(500 + i));
        if (purpose) {
            purpose->setHidden(!selected);
            purpose->setText(selected ? mileageName_m : "");
        }
        if (auto edit = containerView_m->viewWithTag(300 + i)) edit->setHidden(!selected);
    }
}

// The purpose and edit button switch over only when the 0.3 second slide has finished. The popup
// may be gone by then, so the completion holds it weakly.
void MileageRateView::updateLabels() {
    auto weak = weakSelf<MileageRateView>();
    UIView::animateWithDuration(
        0.3, 0, UIViewAnimationOptionCurveEaseInOut,
        [this] { selView_m->setFrame(ringFrame()); },
        [weak](bool) {
            if (auto self = weak.lock()) self->showSelectedType();
        });
}

void MileageRateView::iconBtnTapped(long index) {
    if (index < 0 || index > 3) return;
    selectedIndex_m = index;
    mileageRate_m = kTypes[index];
    // A purpose belongs to the type it was picked for, so it is dropped, even when the same icon
    // is tapped again.
    mileageName_m = "";
    updateLabels();
}

// Opens the picker over this popup with the current type and purpose. The edit button is visible
// only on the selected type, so selectedIndex_m needs no change here.
void MileageRateView::selMileageNameTapped(long index) {
    if (index < 0 || index > 3) return;
    mileageRate_m = kTypes[index];
    auto picker = std::make_shared<SelectMileageNameView>(area());
    picker->setDelegate_(std::static_pointer_cast<MileageRateView>(shared_from_this()));
    picker->setParentViewCtrl(parentVc_);
    picker->setMileagePurposeName(mileageName_m);
    addSubview(picker);
    picker->setMileageName(mileageRate_m);
}

void MileageRateView::didSelectMileageNameView(const std::string& purpose) {
    mileageName_m = purpose;
    updateLabels();
}

void MileageRateView::saveButtonTapped() {
    // Done and the outside tap both end here; once the popup is closing, a further tap must not
    // report again.
    if (isClosing()) return;
    if (mileageRate_m == "None") mileageRate_m = "Business";
    // The delegate is told before the popup closes; if it no longer exists, the popup still
    // closes.
    if (auto listener = delegate_.lock()) listener->didSelectMileageRate(mileageRate_m, mileageName_m);
    close();
}
