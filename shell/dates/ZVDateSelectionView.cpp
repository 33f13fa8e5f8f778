/*
 * Runs a popup, loaded from an interface file, in which one wheel edits both the date and the time
 * of a single moment, selectedDate_. create() works out the placement, and setup() then loads the
 * views, attaches the gestures, places the panel and opens it. Tapping a row changes the wheel's
 * mode but not the moment; a wheel change goes into selectedDate_ and from there to both labels.
 * Save reports the moment and closes, while Cancel and a tap outside the panel only close.
 */
#include "shell/dates/ZVDateSelectionView.h"

#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "shell/dates/DateNibs.h"
#include "shell/popups/PopupAnimator.h"
#include "store/AppConstants.h"
#include "store/ZVDateTimeUtils.h"

namespace {
constexpr CGFloat kActiveRowAlpha = 1.0;
constexpr CGFloat kInactiveRowAlpha = 0.5;
constexpr CGFloat kSideMargin = 0.053;

// A tap on `view` runs `action` on the popup, while it lives.
void onTap(const std::shared_ptr<UIView>& view, const std::weak_ptr<ZVDateSelectionView>& weak,
           void (ZVDateSelectionView::*action)()) {
    // A row that the interface file did not connect is null here and simply gets no gesture.
    if (!view) return;
    view->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak, action](const auto&) {
        if (auto popup = weak.lock()) (popup.get()->*action)();
    }));
}
}  // namespace

std::shared_ptr<ZVDateSelectionView> ZVDateSelectionView::create(CGRect frame, CGRect cellRect) {
    auto popup = std::make_shared<ZVDateSelectionView>(Token{}, AppConstants::popupPlacement(frame), cellRect);
    popup->setup();
    return popup;
}

ZVDateSelectionView::ZVDateSelectionView(Token, const AppConstants::PopupPlacement& place, CGRect cellRect)
    : UIView(place.frame), cellRect_(cellRect), area_(place.area) {}

// Has to run before setup() reads the outlets, which it does right after loading the interface
// file. An outlet still unset at that point is skipped by the null checks.
void ZVDateSelectionView::connect(const Outlets& outlets) {
    popupView_ = outlets.popupView;
    dateView_ = outlets.dateView;
    timeView_ = outlets.timeView;
    dateLbl_ = outlets.dateLbl;
    timeLbl_ = outlets.timeLbl;
    datePicker_ = outlets.datePicker;
    saveButton_ = outlets.saveButton;
    cancelButton_ = outlets.cancelButton;
}

void ZVDateSelectionView::setup() {
    const CGRect given = area_;
    if (!NibRegistry::hasNib("ZVDateSelectionView")) registerZVDateSelectionViewNib();
    // The last top-level object loaded is taken as the backdrop, so the load must yield at least
    // one object.
    bgView_ = NibRegistry::loadNibNamed("ZVDateSelectionView", this).back();
    // The backdrop dims the whole window; the panel lies on the opener's area of it.
    bgView_->setFrame(bounds());
    addSubview(bgView_);
    // create() takes no date, so the popup starts at the current moment; a later setDate()
    // replaces it and refreshes the wheel and labels.
    if (!hasDate_) {
        selectedDate_ = NSDate::date();
        hasDate_ = true;
    }
    dateType_ = false;
    auto picker = datePicker();
    if (picker) {
        picker->setPreferredDatePickerStyle(UIDatePickerStyleWheels);
        picker->setDatePickerMode(UIDatePickerModeDate);
        picker->setDate(selectedDate_);
    }
    showDate();

    std::weak_ptr<ZVDateSelectionView> weak = std::static_pointer_cast<ZVDateSelectionView>(shared_from_this());
    auto closeTap = std::make_shared<UITapGestureRecognizer>([weak](const auto&) {
        if (auto popup = weak.lock()) popup->closeView();
    });
    // The popup acts as the recognizer's delegate, so shouldReceiveTouch() can keep touches on the
    // panel from closing it.
    closeTap->setDelegate(std::static_pointer_cast<UIGestureRecognizerDelegate>(weak.lock()));
    bgView_->addGestureRecognizer(closeTap);
    onTap(dateView(), weak, &ZVDateSelectionView::dateViewTapped);
    onTap(timeView(), weak, &ZVDateSelectionView::timeViewTapped);
    // Dimming the time row matches the starting state set above: dateType_ false and the wheel in
    // date mode.
    if (auto row = timeView()) row->setAlpha(kInactiveRowAlpha);

    // The panel keeps the interface file's height (its content's); the
    // margins and the vertical placement follow the window.
    if (auto panel = popupView()) {
        // For an area 400 wide and 800 high at the origin and a panel 450 high, the margin is
        // 21.2, the width 357.6 and the top (800 - 450) / 3.5 = 100, which is higher than the
        // centred 175.
        const CGFloat margin = kSideMargin * given.size.width;
        const CGFloat height = panel->frame().size.height;
        panel->setFrame(CGRectMake(given.origin.x + margin, given.origin.y + (given.size.height - height) / 3.5,
                                   given.size.width - 2 * margin, height));
    }
    // Comes last because the animation takes the panel's present frame as the one to end on.
    openWithAnimation();
}

void ZVDateSelectionView::setDate(NSDate date) {
    selectedDate_ = date;
    hasDate_ = true;
    if (auto picker = datePicker()) picker->setDate(date);
    showDate();
}

void ZVDateSelectionView::showDate() {
    if (auto label = dateLbl()) label->setText(ZVDateTimeUtils::stringFromDate(selectedDate_));
    if (auto label = timeLbl()) label->setText(ZVDateTimeUtils::timeStringFromDate(selectedDate_));
}

void ZVDateSelectionView::datePickerValueChanged(const std::shared_ptr<UIDatePicker>& picker) {
    if (!picker) return;
    selectedDate_ = picker->date();
    showDate();
}

void ZVDateSelectionView::dateViewTapped() {
    dateType_ = false;
    if (auto row = dateView()) row->setAlpha(kActiveRowAlpha);
    if (auto row = timeView()) row->setAlpha(kInactiveRowAlpha);
    // Only the wheel's mode changes; selectedDate_ keeps its time of day while the date is being
    // edited.
    if (auto picker = datePicker()) picker->setDatePickerMode(UIDatePickerModeDate);
}

void ZVDateSelectionView::timeViewTapped() {
    dateType_ = true;
    if (auto row = timeView()) row->setAlpha(kActiveRowAlpha);
    if (auto row = dateView()) row->setAlpha(kInactiveRowAlpha);
    if (auto picker = datePicker()) picker->setDatePickerMode(UIDatePickerModeTime);
}

void ZVDateSelectionView::saveButtonTapped() {
    // With no living delegate the popup still closes, and the moment is reported to no one.
    if (auto delegate = this->delegate()) delegate->didDateSelected(selectedDate_);
    closeView();
}

void ZVDateSelectionView::cancelButonTapped() { closeView(); }

bool ZVDateSelectionView::shouldReceiveTouch(const std::shared_ptr<UIGestureRecognizer>&,
                                             const std::shared_ptr<UITouch>& touch) {
    auto panel = popupView();
    // False for a touch on the panel or a view inside it, so using the wheel does not close the
    // popup. If the panel, the touch or its view is missing, the answer is true and the tap counts
    // as one on the backdrop.
    return !(panel && touch && touch->view() && touch->view()->isDescendantOfView(panel));
}

void ZVDateSelectionView::openWithAnimation() {
    auto panel = popupView();
    if (!panel) return;
    // Noted before scaling, because the frame of a transformed view describes its scaled box and
    // not its real size.
    const CGRect noted = panel->frame();
    panel->setTransform(CGAffineTransformScale(panel->transform(), 0.4, 0.4));
    // Grows from the middle of the opener's area, where the panel ends (the backdrop's middle on a phone).
    panel->setCenter(CGPointMake(CGRectGetMidX(noted), bgView_->frame().size.height / 2));
    bgView_->setBackgroundColor(UIColor::clearColor());
    // The block holds the two views through local copies, so it does not capture the popup itself.
    auto backdrop = bgView_;
    UIView::animateWithDuration(
        0.5, 0, 0.8, 0.5, UIViewAnimationOptionCurveEaseInOut,
        [backdrop, panel, noted] {
            backdrop->setBackgroundColor(PopupAnimator::darkBackdropColor());
            // The transform goes back to identity before the frame is set, since a frame is only
            // meaningful on a view without a transform.
            panel->setTransform(CGAffineTransformIdentity);
            panel->setFrame(noted);
        },
        nullptr);
}

void ZVDateSelectionView::closeView() { PopupAnimator::closeStandard(shared_from_this(), bgView_, popupView()); }
