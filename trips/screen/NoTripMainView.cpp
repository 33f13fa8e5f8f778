/*
 * Shows a hint, a note on adding trips by hand and a panel with the detection switch. A flip of
 * the switch goes to autoDetectSwitch, which stores the setting and posts
 * kAutoDetectSwitchChanged; the owner answers with checkAutoDetectButton, which sets the switch
 * from the setting and shows or folds the panel. The panel's height is kept in tripDetectHeight_
 * and copied to the frame by hand. switchTurn_ ties delayed work to the state that planned it.
 */
#include "trips/screen/NoTripMainView.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/NSAttributedString.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISwitch.h"
#include "platform/ui/UTF16Text.h"
#include "store/AppConstants.h"
#include "store/AppNotifications.h"
#include "store/AppSettingManager.h"

namespace {
constexpr CGFloat kMargin = 20;
const char* const kSecondText =
    "Alternatively you can manually add a trip by tapping the \u2018+\u2019 button at the bottom.";
// The split view has no tab bar: its "+" sits on the trips page's own bar.
const char* const kSecondTextSplitView =
    "Alternatively you can manually add a trip by tapping the \u2018+\u2019 button at the top.";
}  // namespace

std::shared_ptr<NoTripMainView> NoTripMainView::create(CGRect frame) {
    auto view = std::make_shared<NoTripMainView>(Token{}, frame);
    view->build();
    return view;
}

NoTripMainView::NoTripMainView(Token, CGRect frame) : UIView(frame) {}

// The layout of the interface file "NoTripMainView".
void NoTripMainView::build() {
    const CGRect area = bounds();
    bgView_ = std::make_shared<UIView>(CGRectMake(0, 0, area.size.width, area.size.height));
    bgView_->setBackgroundColor(AppConstants::app_background_color());
    addSubview(bgView_);
    const CGFloat width = area.size.width - 2 * kMargin;

    noTripsMsgLbl_ = std::make_shared<UILabel>(CGRectMake(kMargin, 90, width, 60));
    noTripsMsgLbl_->setText("No trips yet. Your drives appear here as soon as Drivlo detects them.");
    noTripsMsgLbl_->setNumberOfLines(0);
    noTripsMsgLbl_->setTextAlignment(NSTextAlignment::Center);
    noTripsMsgLbl_->setFont(UIFont::fontWithName("Avenir-Medium", 18));
    noTripsMsgLbl_->setTextColor(AppConstants::app_tablecell_text_color());
    bgView_->addSubview(noTripsMsgLbl_);

    secondLabel_ = std::make_shared<UILabel>(CGRectMake(kMargin, 160, width, 60));
    secondLabel_->setNumberOfLines(0);
    secondLabel_->setTextAlignment(NSTextAlignment::Center);
    secondLabel_->setFont(UIFont::fontWithName("Avenir-Medium", 16));
    secondLabel_->setTextColor(AppConstants::app_title_gray_color());
    bgView_->addSubview(secondLabel_);

    tripDetectView_ = std::make_shared<UIView>(CGRectMake(kMargin, 240, width, kPanelHeight));
    tripDetectView_->setBackgroundColor(UIColor::whiteColor());
    // The caption and the switch keep their size while the panel folds, so without clipping they
    // would show outside it.
    tripDetectView_->setClipsToBounds(true);
    tripDetectView_->layer()->setCornerRadius(10);
    tripDetectView_->layer()->setBorderWidth(1);
    tripDetectView_->layer()->setBorderColor(AppConstants::app_theme_color());
    bgView_->addSubview(tripDetectView_);
    // Serves as the record of the current height: folding and unfolding write its constant, and
    // layoutSubviews reads it back.
    tripDetectHeight_ = NSLayoutConstraint::constraintWithItem(tripDetectView_, NSLayoutAttributeHeight,
                                                               NSLayoutRelationEqual, nullptr,
                                                               NSLayoutAttributeNotAnAttribute, 1, kPanelHeight);

    switchCaption_ = std::make_shared<UILabel>(CGRectMake(15, 0, width - 90, kPanelHeight));
    switchCaption_->setText("Detect trips automatically");
    switchCaption_->setFont(UIFont::fontWithName("Avenir-Medium", 16));
    switchCaption_->setTextColor(AppConstants::app_tablecell_text_color());
    tripDetectView_->addSubview(switchCaption_);
    // In a frame 390 wide the panel is 350 wide, so the switch runs from 284 to 335 and leaves 15
    // at the right.
    autoDetect_switch_ = std::make_shared<UISwitch>(CGRectMake(width - 66, 10, 51, 31));
    autoDetect_switch_->setOnTintColor(AppConstants::app_theme_color());
    std::weak_ptr<NoTripMainView> weak = std::static_pointer_cast<NoTripMainView>(shared_from_this());
    autoDetect_switch_->addTarget(UIControlEventValueChanged, [weak](const auto& sender) {
        if (auto self = weak.lock()) self->autoDetectSwitch(std::dynamic_pointer_cast<UISwitch>(sender));
    });
    tripDetectView_->addSubview(autoDetect_switch_);

    // Both calls need the finished parts: the first sets the switch and may unfold the panel, the
    // second writes to secondLabel_.
    checkAutoDetectButton();
    formatSecondLabel();
}

void NoTripMainView::layoutSubviews() {
    bgView_->setFrame(bounds());
    // A layout pass must not undo a fold, so the height comes from the constraint: 0 stays 0.
    setPanelHeight(tripDetectHeight_->constant());
}

void NoTripMainView::setPanelHeight(CGFloat height) {
    CGRect frame = tripDetectView_->frame();
    frame.size.height = height;
    tripDetectView_->setFrame(frame);
}

void NoTripMainView::formatSecondLabel() {
    const std::string text = AppConstants::isSplitView() ? kSecondTextSplitView : kSecondText;
    auto attributed = std::make_shared<NSMutableAttributedString>(text);
    auto font = UIFont::fontWithName("Lato-Black", 20);
    if (!font) font = UIFont::boldSystemFontOfSize(22);
    // Attribute ranges count UTF-16 units, while text is a byte string: the opening quote before
    // the plus sign is three bytes in UTF-8 but one unit, so a byte offset would land 2 too far.
    const NSRange plus = UTF16Text::rangeOfString(text, "+");
    attributed->addAttribute(NSForegroundColorAttributeName, AppConstants::purple_text_color(), plus);
    attributed->addAttribute(NSFontAttributeName, font, plus);
    secondLabel_->setAttributedText(attributed);
}

void NoTripMainView::checkAutoDetectButton() {
    const bool on = AppSettingManager::isAutoDetect();
    autoDetect_switch_->setOn(on);
    // Counted up in both states, which voids a hide planned earlier. Switched on in turn 5 and off
    // a second later, the panel is shown in turn 6; when the 2 s are over, 5 no longer equals 6
    // and nothing folds. A repeated check while detection is on starts the wait afresh.
    const unsigned turn = ++switchTurn_;
    if (!on) {
        showSwitch();
        return;
    }
    std::weak_ptr<NoTripMainView> weak = std::static_pointer_cast<NoTripMainView>(shared_from_this());
    dispatch_after_main(kHideDelay, [weak, turn] {
        if (auto self = weak.lock(); self && self->switchTurn_ == turn) self->hideSwitch();
    });
}

void NoTripMainView::showSwitch() {
    // hideSwitch leaves the panel hidden, so it must be made visible first or the unfolding would
    // not be seen.
    tripDetectView_->setHidden(false);
    std::weak_ptr<NoTripMainView> weak = std::static_pointer_cast<NoTripMainView>(shared_from_this());
    UIView::animateWithDuration(kFoldDuration, [weak] {
        if (auto self = weak.lock()) {
            // The constant and the frame change together; with the frame alone, the next layout
            // pass would bring back the old height.
            self->tripDetectHeight_->setConstant(kPanelHeight);
            self->setPanelHeight(kPanelHeight);
        }
    });
}

void NoTripMainView::hideSwitch() {
    std::weak_ptr<NoTripMainView> weak = std::static_pointer_cast<NoTripMainView>(shared_from_this());
    // A repeated check while detection is on also starts a new turn; this fold then leaves the
    // hiding to the one planned by that check.
    const unsigned turn = switchTurn_;
    UIView::animateWithDuration(
        kFoldDuration,
        [weak] {
            if (auto self = weak.lock()) {
                self->tripDetectHeight_->setConstant(0);
                self->setPanelHeight(0);
            }
        },
        [weak, turn](bool) {
            // A show that came during the fold keeps the panel.
            if (auto self = weak.lock(); self && self->switchTurn_ == turn) self->tripDetectView_->setHidden(true);
        });
}

void NoTripMainView::autoDetectSwitch(const std::shared_ptr<UISwitch>& control) {
    // The setting is written before the post because observers read it back: TripViewCtrl answers
    // with checkAutoDetectButton, which asks AppSettingManager. A null control, as when the sender
    // is not a UISwitch, falls back on the view's own switch.
    AppSettingManager::setIsAutoDetect(control ? control->isOn() : autoDetect_switch_->isOn());
    NSNotificationCenter::defaultCenter().postNotificationName(kAutoDetectSwitchChanged);
}
