/*
 * Shows a settings page with a single switch and passes its changes on to trip tracking. The view
 * tree comes from captureShortTripsScreen, which is registered once and then run through
 * NibRegistry from loadView. That builder also fills the controller's weak references, so
 * viewDidLoad finds the card, the switch and the text in place, styles them and sets the switch
 * from the stored setting. From then on a flip of the switch goes to shortTripValueChanged, which
 * stores the value and then posts a notification.
 */
#include "tracking/screens/CaptureShortTripsViewCtrl.h"

#include <mutex>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/NSAttributedString.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UISwitch.h"
#include "shell/controls/ZVBackButton.h"
#include "store/AppConstants.h"
#include "store/AppSettingManager.h"
#include "store/ZVMetricConvertor.h"
#include "tracking/location/TrackingNotifications.h"
#include "tracking/location/TrackingParameters.h"

namespace {
constexpr CGFloat kMargin = 15;
constexpr CGFloat kTop = 20;
constexpr CGFloat kSwitchRowHeight = 60;
constexpr CGFloat kDescHeight = 110;

// A trip's least kept length in the person's unit: miles to two places
// where distances are in miles, whole meters where they are in kilometres.
std::string keptLength(double meters) {
    // The unit text picks the wording: half a mile reads "0.50 miles" for a person on miles, and
    // 300 meters reads "300 meters" otherwise. A unit text other than "mi" takes the meters
    // branch.
    if (ZVMetricConvertor::unitText() == "mi")
        return stringWithFormat("%.2f miles", ZVMetricConvertor::getMiles(meters));
    return stringWithFormat("%.0f meters", meters);
}

std::string description() {
    auto parameters = TrackingParameters::instance();
    // The first length comes from the short-distance set and the second from the normal set, in
    // the order the sentence uses them. Both are read when the text is built, so a later change of
    // the thresholds doesn't alter a page already on screen.
    return stringWithFormat(
        "Turn this on if you often drive short distances. Trips are then detected at lower speeds, and a trip is "
        "kept when it is longer than %@ instead of %@.",
        keptLength(parameters->shortDistParam()->deleteTripDistance_),
        keptLength(parameters->normalParam()->deleteTripDistance_));
}

// Ownership runs from the returned view down through its subviews, while the owner's fields are
// weak: they stay valid just as long as this tree lives.
NibRegistry::Objects captureShortTripsScreen(CaptureShortTripsViewCtrl& owner) {
    // The application's width: the page column in the split layout.
    auto view = std::make_shared<UIView>(AppConstants::appScreenBounds());
    view->setBackgroundColor(AppConstants::app_background_color());
    // A view 375 wide gives a card of 345 by 60 + 110 = 170: the switch row on top, the text under
    // it.
    const CGFloat width = view->bounds().size.width - 2 * kMargin;
    auto card = std::make_shared<UIView>(CGRectMake(kMargin, kTop, width, kSwitchRowHeight + kDescHeight));
    card->setBackgroundColor(UIColor::whiteColor());
    view->addSubview(card);

    auto title = std::make_shared<UILabel>(CGRectMake(kMargin, 0, width - 2 * kMargin - UISwitch::kWidth, kSwitchRowHeight));
    title->setText("Capture Short Trips");
    title->setFont(UIFont::fontWithName("Avenir-Medium", 17));
    title->setTextColor(AppConstants::app_tablecell_text_color());
    card->addSubview(title);

    // The frame's origin is worked out from the switch's fixed kWidth and kHeight, so that it ends
    // kMargin before the card's right edge and sits in the middle of the 60 high row.
    auto toggle = std::make_shared<UISwitch>(
        CGRectMake(width - kMargin - UISwitch::kWidth, (kSwitchRowHeight - UISwitch::kHeight) / 2, 0, 0));
    toggle->setOnTintColor(AppConstants::app_theme_color_light());
    // The screen holds the view, the view the switch and the switch this handler, so a shared
    // pointer here would close a ring and keep the screen alive.
    std::weak_ptr<CaptureShortTripsViewCtrl> weak =
        std::static_pointer_cast<CaptureShortTripsViewCtrl>(owner.shared_from_this());
    toggle->addTarget(UIControlEventValueChanged, [weak](const std::shared_ptr<UIControl>& sender) {
        if (auto screen = weak.lock()) screen->shortTripValueChanged(std::static_pointer_cast<UISwitch>(sender));
    });
    card->addSubview(toggle);

    auto desc = std::make_shared<UILabel>(CGRectMake(kMargin, kSwitchRowHeight, width - 2 * kMargin, kDescHeight - kMargin));
    desc->setText(description());
    desc->setNumberOfLines(0);
    desc->setFont(UIFont::fontWithName("Avenir-Medium", 15));
    desc->setTextColor(AppConstants::app_tablecell_detail_text_color());
    card->addSubview(desc);

    owner.containerView_ = card;
    owner.shortTripSwitch_ = toggle;
    owner.descLbl_ = desc;
    return {view};
}
}  // namespace

void CaptureShortTripsViewCtrl::loadView() {
    // The page can be opened many times, but the builder needs registering just once in the life
    // of the process, and before the first load by that name.
    static std::once_flag once;
    std::call_once(once, [] {
        NibRegistry::registerNib<CaptureShortTripsViewCtrl>("CaptureShortTripsViewCtrl", captureShortTripsScreen);
    });
    setView(NibRegistry::loadNibNamed("CaptureShortTripsViewCtrl", this).front());
}

void CaptureShortTripsViewCtrl::viewDidLoad() {
    UIViewController::viewDidLoad();
    setEdgesForExtendedLayout(UIRectEdgeNone);
    if (auto card = containerView_.lock()) {
        card->layer()->setShadowColor(UIColor::blackColor());
        card->layer()->setShadowOffset(CGSizeMake(0, 2));
        card->layer()->setShadowRadius(3);
        card->layer()->setShadowOpacity(0.07f);
        card->layer()->setCornerRadius(7);
    }
    if (auto toggle = shortTripSwitch_.lock()) toggle->setOn(AppSettingManager::isCaptureShortTrips());
    if (auto desc = descLbl_.lock()) {
        auto style = std::make_shared<NSMutableParagraphStyle>();
        style->setAlignment(NSTextAlignment::Left);
        // Text, font and colour are read back from the label, so what the builder set there
        // carries over into the attributed text that replaces it.
        desc->setAttributedText(std::make_shared<NSAttributedString>(
            desc->text(), NSAttributes{{NSParagraphStyleAttributeName, std::shared_ptr<NSParagraphStyle>(style)},
                                       {NSFontAttributeName, desc->font()},
                                       {NSForegroundColorAttributeName, desc->textColor()}}));
    }
    auto navigation = navigationController();
    // Without a navigation controller the button takes the standard bar height.
    const CGFloat height = navigation ? navigation->navigationBar()->frame().size.height : UINavigationBar::kHeight;
    auto back = std::make_shared<ZVBackButton>(CGRectMake(0, 0, 80, height), "Back");
    std::weak_ptr<CaptureShortTripsViewCtrl> weak = std::static_pointer_cast<CaptureShortTripsViewCtrl>(shared_from_this());
    back->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>&) {
        if (auto screen = weak.lock()) screen->backBtnTapped();
    });
    navigationItem()->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(back));
}

void CaptureShortTripsViewCtrl::shortTripValueChanged(const std::shared_ptr<UISwitch>& sender) {
    // Stored before the notice goes out, so whoever reads the setting in answer to it finds the
    // new state.
    AppSettingManager::setIsCaptureShortTrips(sender->isOn());
    // The shared thresholds switch sets on this notice, not on the stored value.
    NSNotificationCenter::defaultCenter().postNotificationName(kCaptureShortDistanceNotification);
}

void CaptureShortTripsViewCtrl::backBtnTapped() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
