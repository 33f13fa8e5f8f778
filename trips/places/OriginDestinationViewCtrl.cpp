/*
 * Runs the origin and destination card from opening to closing. The places and the route must be
 * set before setupData, which copies the places into the place view where they are edited. The
 * changed flag decides what Done does: unset, the card just closes; set, a distance request goes
 * out. Its answer, in roadDistanceArrived, either writes the copies back, tells the delegate and
 * closes, or sets the flag again for another try. The weak spinner pointer doubles as the mark of
 * a request in progress, and closing_ turns away late taps and answers.
 */
#include "trips/places/OriginDestinationViewCtrl.h"

#include <cmath>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/SystemLog.h"
#include "platform/graphics/UIFont.h"
#include "platform/location/CLLocation.h"
#include "platform/maps/MKDirections.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIWindow.h"
#include "shell/loaders/ZVLoaderView.h"
#include "shell/popups/PopupAnimator.h"
#include "store/AppConstants.h"
#include "store/PlaceData.h"
#include "trips/places/PlaceCopies.h"
#include "trips/places/RoadDistanceFailure.h"
#include "trips/places/SearchRegion.h"
#include "trips/services/MapController.h"

namespace {
constexpr CGFloat kBarHeight = 50;
// A fraction of the frame's width, not points: a frame 400 wide gives 21.2 on each side and a card
// 357.6 wide.
constexpr CGFloat kSideMargin = 0.053;

// Builds the location from the stored numbers; a missing place, or a missing latitude or
// longitude, counts as 0 for that value, so the result is not null.
std::shared_ptr<CLLocation> locationOf(const std::shared_ptr<PlaceData>& place) {
    const double latitude = place && place->latitude_ ? place->latitude_->doubleValue() : 0;
    const double longitude = place && place->longitude_ ? place->longitude_->doubleValue() : 0;
    return std::make_shared<CLLocation>(latitude, longitude);
}

// The key window's bottom safe-area inset: the screen stand-in has no home
// indicator area, so nothing is kept free at the bottom.
constexpr CGFloat kBottomSafeInset = 0;
}  // namespace

// Needs the controller to be held by a shared_ptr already, because shared_from_this is used for
// the callbacks and delegates. It also creates the card and the search handler that closeView
// works on, so it has to run before any closing.
void OriginDestinationViewCtrl::setupData(CGRect frame) {
    rectFrame_ = frame;
    auto root = view();
    root->setBackgroundColor(UIColor::clearColor());
    root->setClipsToBounds(true);
    auto self = std::static_pointer_cast<OriginDestinationViewCtrl>(shared_from_this());
    std::weak_ptr<OriginDestinationViewCtrl> weak = self;

    // Added first, so it lies beneath the card: touches on the card go to the card, and only those
    // beside it reach this recognizer. The handler holds the controller weakly, since the
    // controller owns the view that owns the handler.
    auto outside = std::make_shared<UIView>(CGRectMake(0, 0, frame.size.width, frame.size.height));
    outside->setBackgroundColor(UIColor::clearColor());
    outside->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](const auto&) {
        if (auto controller = weak.lock()) controller->saveButtonTapped();
    }));
    root->addSubview(outside);

    const CGFloat x = kSideMargin * frame.size.width;
    const CGFloat y = AppConstants::statusBarHeight() + 50;
    const CGFloat width = frame.size.width - 2 * x;
    // The card keeps 20 points free below. With a frame 800 high and a status bar of 20, y is 70
    // and the height is 800 - 70 - 0 - 20 = 710, of which the scroll view gets 660.
    bgView_ = std::make_shared<UIView>(CGRectMake(x, y, width, frame.size.height - y - kBottomSafeInset - 20));
    bgView_->layer()->setCornerRadius(5);
    bgView_->setBackgroundColor(UIColor::whiteColor());
    bgView_->setClipsToBounds(true);
    root->addSubview(bgView_);

    auto bar = std::make_shared<UIView>(CGRectMake(0, 0, width, kBarHeight));
    bar->setBackgroundColor(UIColor::whiteColor());
    bgView_->addSubview(bar);
    auto title = std::make_shared<UILabel>(CGRectMake(65, 0, width - 130, kBarHeight));
    title->setText("Origin / Destination");
    title->setTextAlignment(NSTextAlignment::Center);
    title->setFont(UIFont::fontWithName("Avenir-Medium", 18));
    title->setTextColor(AppConstants::app_navBar_title_color());
    title->setAdjustsFontSizeToFitWidth(true);
    bar->addSubview(title);
    // Truncated to a whole point: a card 357.6 wide puts the button at 287, not 287.6.
    doneButton_ = std::make_shared<UIButton>(CGRectMake(std::trunc(width - 70), 0, 65, kBarHeight));
    doneButton_->setTitle("Done", UIControlStateNormal);
    doneButton_->titleLabel()->setFont(UIFont::fontWithName("Avenir-Medium", 18));
    doneButton_->setTitleColor(AppConstants::app_navBar_title_color_highlight(), UIControlStateNormal);
    doneButton_->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto controller = weak.lock()) controller->saveButtonTapped();
    });
    bar->addSubview(doneButton_);

    const CGFloat cardHeight = bgView_->frame().size.height;
    scrollView_ = std::make_shared<UIScrollView>(CGRectMake(0, kBarHeight, width, cardHeight - kBarHeight));
    scrollView_->setAlwaysBounceVertical(true);
    scrollView_->setBackgroundColor(AppConstants::app_background_color());
    bgView_->addSubview(scrollView_);

    // Starts as unchanged, so Done without an edit closes the card and sends no request.
    setIsViewDataChanged_(false);
    originDestPlaceView_ = ZVPlaceView::create(scrollView_->bounds(), std::static_pointer_cast<ZVParentViewController>(self));
    originDestPlaceView_->setDelegate(std::static_pointer_cast<ZVPlaceViewDelegate>(self));
    originDestPlaceView_->setSa_delegate_(std::static_pointer_cast<SearchDelegate>(self));
    // The place view gets copies, and an empty place where the caller gave none, so the code below
    // can read both places without the caller's objects being touched.
    originDestPlaceView_->setOriginPlaceData(PlaceCopies::workingCopy(originPlace_));
    originDestPlaceView_->setDestPlaceData(PlaceCopies::workingCopy(destinationPlace_));
    originDestPlaceView_->setTripRouteData(tRouteData_);
    scrollView_->addSubview(originDestPlaceView_);
    scrollView_->setContentSize(CGSizeMake(width, originDestPlaceView_->getScrollViewHt()));

    sa_handler_ = SearchAddressHandler::initWithParentVc(self);
    // Added after the scroll view, so the search lies above the address blocks, but still inside
    // the card, which clips it.
    bgView_->addSubview(sa_handler_);
    openInAnimation();
}

void OriginDestinationViewCtrl::openInAnimation() {
    auto backdrop = view();
    auto card = bgView_;
    // The final frame is noted before scaling, because a scaled view's frame no longer gives its
    // real size and position. The animation likewise restores the identity transform first and
    // only then sets the frame.
    const CGRect noted = card->frame();
    card->setTransform(CGAffineTransformScale(card->transform(), 0.4, 0.4));
    card->setCenter(CGPointMake(backdrop->bounds().size.width / 2, backdrop->bounds().size.height / 2));
    backdrop->setBackgroundColor(UIColor::clearColor());
    UIView::animateWithDuration(0.5, 0, 0.8, 0.5, UIViewAnimationOptionCurveEaseInOut,
                                [backdrop, card, noted] {
                                    backdrop->setBackgroundColor(PopupAnimator::darkBackdropColor());
                                    card->setTransform(CGAffineTransformIdentity);
                                    card->setFrame(noted);
                                },
                                nullptr);
}

// Runs once: closing_ is set at the first call, and later calls return. The same flag makes
// saveButtonTapped and roadDistanceArrived stop early during the animation.
void OriginDestinationViewCtrl::closeView() {
    if (closing_) return;
    closing_ = true;
    // Every way out ends the small map's watch of the user's position.
    if (originDestPlaceView_) originDestPlaceView_->removeObserver();
    auto backdrop = view();
    auto card = bgView_;
    backdrop->setUserInteractionEnabled(false);
    std::weak_ptr<OriginDestinationViewCtrl> weak =
        std::static_pointer_cast<OriginDestinationViewCtrl>(shared_from_this());
    // The two views are captured strongly, so the animation has them even if the controller goes
    // away meanwhile; the controller itself is only held weakly.
    dispatch_async_main([weak, backdrop, card] {
        UIView::animateWithDuration(0.5, 0, 0.8, 0.5, UIViewAnimationOptionCurveEaseInOut,
                                    [backdrop, card] {
                                        card->setTransform(CGAffineTransformScale(card->transform(), 0.4, 0.4));
                                        card->setAlpha(0.8);
                                        backdrop->setBackgroundColor(UIColor::clearColor());
                                    },
                                    nullptr);
        // Starts 0.1 s late and lasts 0.4 s, so it ends together with the 0.5 s shrink above. The
        // views are taken down in its completion, since removing them earlier would cut the fade
        // short.
        UIView::animateWithDuration(0.4, 0.1, 0.8, 0.5, UIViewAnimationOptionCurveEaseInOut,
                                    [card] { card->setAlpha(0); },
                                    [weak](bool) {
                                        auto controller = weak.lock();
                                        if (!controller) return;
                                        controller->sa_handler_->removeFromSuperview();
                                        controller->view()->removeFromSuperview();
                                        controller->dismissViewControllerAnimated(false, nullptr);
                                    });
    });
}

void OriginDestinationViewCtrl::didOriginSearchTapped(const std::shared_ptr<ZVAddressView>& addressView) {
    // The place view receives the search result. The region is derived from the opposite place,
    // here the destination, and from the small map; the destination search does the same with the
    // origin.
    sa_handler_->openSearchAddress(
        addressView->headLbl()->text(), originDestPlaceView_,
        searchRegionCenter(originDestPlaceView_->destPlaceData(), originDestPlaceView_->mapSmallView()),
        addressView->addressTextView()->text());
}

void OriginDestinationViewCtrl::didDestSearchTapped(const std::shared_ptr<ZVAddressView>& addressView) {
    sa_handler_->openSearchAddress(
        addressView->headLbl()->text(), originDestPlaceView_,
        searchRegionCenter(originDestPlaceView_->originPlaceData(), originDestPlaceView_->mapSmallView()),
        addressView->addressTextView()->text());
}

void OriginDestinationViewCtrl::didTouchTextField(const std::shared_ptr<UIView>&) {
    // Scrolls the content up by 50 points while text is being entered; didKeyDoneTapped scrolls it
    // back to the top.
    scrollView_->setContentOffset(CGPointMake(0, 50), true);
}

void OriginDestinationViewCtrl::didKeyDoneTapped() { scrollView_->setContentOffset(CGPointMake(0, 0), true); }

void OriginDestinationViewCtrl::saveButtonTapped() {
    if (closing_ || loader()) return;  // a request is out: one answer is awaited
    if (!isViewDataChanged_()) {
        cancelButtonTapped();
        return;
    }
    // Cleared before the request goes out, so a failure can set it again even if the answer came
    // before the call returned. The spinner is stored before the request for the same reason.
    setIsViewDataChanged_(false);
    auto root = view();
    auto spinner = ZVLoaderView::create(CGRectMake((root->bounds().size.width - 90) / 2,
                                                   (root->bounds().size.height - 90) / 2, 90, 90));
    root->addSubview(spinner);
    spinner->startLoader();
    // Only a weak pointer is kept: the spinner lives as long as the root view holds it.
    loader_ = spinner;
    std::weak_ptr<OriginDestinationViewCtrl> weak =
        std::static_pointer_cast<OriginDestinationViewCtrl>(shared_from_this());
    MapController().getDistanceFromOrigin(locationOf(originDestPlaceView_->originPlaceData()),
                                          locationOf(originDestPlaceView_->destPlaceData()),
                                          [weak](bool success, long errorCode, double meters) {
                                              if (auto controller = weak.lock())
                                                  controller->roadDistanceArrived(success, errorCode, meters);
                                          });
}

// The spinner goes first on every path, so neither a failure nor an answer during closing leaves
// it on the screen.
void OriginDestinationViewCtrl::roadDistanceArrived(bool success, long errorCode, double meters) {
    if (auto spinner = loader()) {
        spinner->stopLoader();
        spinner->removeFromSuperview();
    }
    // Ends the request's mark at once, even if something else still holds the spinner; otherwise
    // saveButtonTapped would go on ignoring taps.
    loader_.reset();
    // An answer that arrives while the card is closing changes no place and is not reported.
    if (closing_) return;
    if (!success) {
        const auto failure = RoadDistanceFailure::forCode(errorCode);
        SystemLog::write(failure.consoleLine);
        // Missing routing has its own warning; other codes show the message chosen by
        // RoadDistanceFailure. The console line is written in both cases.
        if (errorCode == MKErrorRoutingNotSetUp) showMissingRoadDataWarning();
        else showAlertMessage(failure.message);
        // The change is still pending, so the next "Done" asks again.
        setIsViewDataChanged_(true);
        return;
    }
    // Both places are written back before the delegate hears of them. Where the caller gave a
    // place, commit returns that same object, so the delegate gets the caller's own object with
    // its new contents.
    auto origin = PlaceCopies::commit(originPlace_, originDestPlaceView_->originPlaceData());
    auto destination = PlaceCopies::commit(destinationPlace_, originDestPlaceView_->destPlaceData());
    // A distance that cannot be turned into a Decimal is reported as 0.
    if (auto delegate = delegate_.lock()) delegate->didSetOrigin(origin, destination, Decimal::fromDouble(meters).value_or(Decimal(0)));
    cancelButtonTapped();
}

void OriginDestinationViewCtrl::cancelButtonTapped() {
    if (originDestPlaceView_) originDestPlaceView_->removeObserver();
    closeView();
}

void OriginDestinationViewCtrl::showAlertMessage(const std::string& text) { showRoadDistanceWarning(text); }
