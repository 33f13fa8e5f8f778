/*
 * Offers the application's own rating popup a few seconds after it is asked for. Control runs from
 * the delayed reminderAlert() through the stored flag and the reminder check to a full-screen view
 * added to the top view controller. That view builds itself, animates in, and on either button
 * clears the flag and animates out. The flag and the reminder list both live in AppSettingManager;
 * the singleton itself holds no state.
 */
#include "shell/rating/AppRatingAlert.h"

#include "platform/cloud/FIRAnalytics.h"
#include "platform/foundation/Dispatch.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/SKStoreReviewController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIViewController.h"
#include "shell/rating/AppRatingRecord.h"
#include "store/AppCentral.h"
#include "store/AppConstants.h"
#include "store/AppSettingManager.h"

namespace {
constexpr CGFloat kPanelWidth = 300;
constexpr CGFloat kPanelHeight = 220;
}  // namespace

AppRatingAlert& AppRatingAlert::instance() {
    static AppRatingAlert alert;
    return alert;
}

// Looks only at the first unfired reminder, so the list must be in date order. With reminders due
// on days 7, 21 and 49 and none fired, a first call on day 30 uses up day 7 and returns true, a
// second uses up day 21, and a third finds day 49 not due and returns false.
bool AppRatingAlert::canShowAppRatingAlert() {
    auto records = AppRatingRecords::stored();
    bool allowed = false;
    for (auto& record : records) {
        if (!record || record->isFired_) continue;
        if (record->fireDate_ < NSDate::date()) {
            record->isFired_ = true;
            allowed = true;
        }
        break;
    }
    // The records are fresh copies decoded by stored(), so the fired mark is lost unless the list
    // is written back.
    AppRatingRecords::store(records);
    return allowed;
}

std::shared_ptr<AppRatingAlertView> AppRatingAlert::showPopup() {
    return AppRatingAlertView::create(UIScreen::mainScreen().bounds());
}

void AlertServices::reminderAlert() {
    dispatch_after_main(kReminderDelay, [] { AlertServices().showAppRatingAlert(); });
}

void AlertServices::showAppRatingAlert() {
    // No reminder is used up while the user has declined the popup.
    if (!AppSettingManager::appReviewAlertShowAgain() || !AppRatingAlert::instance().canShowAppRatingAlert()) return;
    FIRAnalytics::logEventWithName("Reminder_AppRating_Popup");
    auto top = AppCentral::instance().currentTopViewController();
    if (!top) return;
    top->view()->addSubview(AppRatingAlert::instance().showPopup());
}

// build() needs shared_from_this(), which works only once a shared_ptr owns the object, so it
// cannot run in the constructor. openInAnimation() comes last because it uses the views build()
// creates.
std::shared_ptr<AppRatingAlertView> AppRatingAlertView::create(CGRect frame) {
    auto view = std::make_shared<AppRatingAlertView>(Token{}, frame);
    view->build();
    view->openInAnimation();
    return view;
}

AppRatingAlertView::AppRatingAlertView(Token, CGRect frame) : UIView(frame) {}

// The layout of the interface file "AppRatingAlertView".
void AppRatingAlertView::build() {
    const CGRect area = bounds();
    bgView_ = std::make_shared<UIView>(area);
    addSubview(bgView_);
    // Centred in the backdrop: an area 390 wide and 844 high puts the panel at x 45, y 312.
    popupView_ = std::make_shared<UIView>(CGRectMake((area.size.width - kPanelWidth) / 2,
                                                     (area.size.height - kPanelHeight) / 2, kPanelWidth, kPanelHeight));
    popupView_->setBackgroundColor(UIColor::whiteColor());
    popupView_->layer()->setCornerRadius(15);
    bgView_->addSubview(popupView_);
    auto title = std::make_shared<UILabel>(CGRectMake(20, 20, kPanelWidth - 40, 70));
    title->setText("Enjoying Drivlo? A rating in the store helps a lot.");
    title->setNumberOfLines(0);
    title->setTextAlignment(NSTextAlignment::Center);
    title->setFont(UIFont::fontWithName("Avenir-Medium", 17));
    popupView_->addSubview(title);
    rateItBtn_ = std::make_shared<UIButton>(CGRectMake(40, 105, kPanelWidth - 80, 44));
    rateItBtn_->setTitle("Rate it", UIControlStateNormal);
    rateItBtn_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    rateItBtn_->setBackgroundColor(AppConstants::app_theme_color());
    rateItBtn_->layer()->setCornerRadius(22);
    notNowBtn_ = std::make_shared<UIButton>(CGRectMake(40, 160, kPanelWidth - 80, 40));
    notNowBtn_->setTitle("Not now", UIControlStateNormal);
    notNowBtn_->setTitleColor(AppConstants::app_theme_color(), UIControlStateNormal);
    // The view owns the buttons and they own their handlers, so a strong pointer here would keep
    // the view alive in a cycle.
    std::weak_ptr<AppRatingAlertView> weak = std::static_pointer_cast<AppRatingAlertView>(shared_from_this());
    rateItBtn_->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->rateItBtnTapped();
    });
    notNowBtn_->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->notNowBtnTapped();
    });
    popupView_->addSubview(rateItBtn_);
    popupView_->addSubview(notNowBtn_);
}

void AppRatingAlertView::rateItBtnTapped() {
    SKStoreReviewController::requestReview();
    AppSettingManager::setAppReviewAlertShowAgain(false);
    closeView();
}

void AppRatingAlertView::notNowBtnTapped() {
    AppSettingManager::setAppReviewAlertShowAgain(false);
    closeView();
}

void AppRatingAlertView::openInAnimation() {
    // The starting state is set outside the block to give the animation something to run from: the
    // panel grows from 60 by 44 points to 300 by 220.
    bgView_->setBackgroundColor(UIColor::clearColor());
    popupView_->setTransform(CGAffineTransformMakeScale(0.2, 0.2));
    popupView_->setAlpha(0);
    auto bg = bgView_;
    auto panel = popupView_;
    UIView::animateWithDuration(0.5, 0, 0.8, 0.8, UIViewAnimationOptionCurveLinear, [bg, panel] {
        // Only the backdrop's colour is faded; lowering the view's own alpha would fade the panel
        // inside it as well.
        bg->setBackgroundColor(AppConstants::app_opaq_dark_color_withAlpha(0.7));
        panel->setTransform(CGAffineTransformIdentity);
        panel->setAlpha(1);
    }, nullptr);
}

// Removal waits for the completion handler, as taking the view out at once would cut the animation
// off. The handler does nothing when the view is already gone.
void AppRatingAlertView::closeView() {
    std::weak_ptr<UIView> weak = shared_from_this();
    auto bg = bgView_;
    auto panel = popupView_;
    UIView::animateWithDuration(
        0.5, 0.1, 1.0, 1.0, UIViewAnimationOptionCurveLinear,
        [bg, panel] {
            bg->setBackgroundColor(UIColor::clearColor());
            panel->setTransform(CGAffineTransformMakeScale(0.2, 0.2));
            panel->setAlpha(0);
        },
        [weak](bool) {
            if (auto self = weak.lock()) self->removeFromSuperview();
        });
}
