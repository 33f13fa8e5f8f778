/*
 * Lets the user edit a trip's origin and destination by search, by favourite or by typing. setup()
 * makes working copies of the caller's places, and each edit changes a copy, its text box and the
 * small map. Save first locates typed text, one side at a time, then asks for the road distance,
 * and only on success or missing road data commits the copies and tells the delegate. The answers
 * arrive later through weak pointers, with requesting_ and closing_ deciding whether they still
 * count. isOriginFav_ remembers which side a favourites popup was opened for.
 */
#include "trips/places/OriginDestinationView.h"

#include "platform/foundation/NSError.h"
#include "platform/foundation/SystemLog.h"
#include "platform/graphics/UIImage.h"
#include "platform/location/CLLocation.h"
#include "platform/maps/CLGeocoder.h"
#include "platform/maps/MKDirections.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIToolbar.h"
#include "platform/ui/UIWindow.h"
#include "shell/loaders/ZVLoaderView.h"
#include "shell/popups/PopupAnimator.h"
#include "shell/popups/UIButtonAnimate.h"
#include "store/PlaceData.h"
#include "store/Position.h"
#include "trips/maps/PlaceContainerView.h"
#include "trips/maps/ZVMapSmallView.h"
#include "trips/places/PlaceCopies.h"
#include "trips/places/PlaceNibs.h"
#include "trips/places/RoadDistanceFailure.h"
#include "trips/places/SearchRegion.h"
#include "trips/services/MapController.h"

namespace {
// A missing place, latitude or longitude counts as 0, so a place without a position comes out as
// 0, 0, the same value typedPlaceLocated() stores for text that was not found.
std::shared_ptr<CLLocation> locationOf(const std::shared_ptr<PlaceData>& place) {
    const double latitude = place && place->latitude_ ? place->latitude_->doubleValue() : 0;
    const double longitude = place && place->longitude_ ? place->longitude_->doubleValue() : 0;
    return std::make_shared<CLLocation>(latitude, longitude);
}
}  // namespace

std::shared_ptr<OriginDestinationView> OriginDestinationView::create(CGRect frame, std::shared_ptr<PlaceData> origin,
                                                                     std::shared_ptr<PlaceData> destination,
                                                                     std::shared_ptr<TripRouteData> route) {
    auto view = std::make_shared<OriginDestinationView>(Token{}, frame);
    // The caller's places and the route are stored before setup(), which copies the places and
    // gives the route to the map.
    view->callerOrigin_ = std::move(origin);
    view->callerDestination_ = std::move(destination);
    view->tRouteData_ = std::move(route);
    view->isViewDataChanged_ = false;
    view->setup();
    return view;
}

OriginDestinationView::OriginDestinationView(Token, CGRect frame) : UIView(frame) {}

void OriginDestinationView::setup() {
    registerPlaceNibs();
    bgView_ = NibRegistry::loadNibNamed("OriginDestinationView", this).back();
    bgView_->setFrame(CGRectMake(0, 0, frame().size.width, frame().size.height));
    addSubview(bgView_);
    // Needed before the loop over the two sides below, because setStar() asks it whether an
    // address is stored.
    fa_ = std::make_shared<FavoriteAddresses>();
    if (auto panel = outlets_.popupView.lock()) panel->layer()->setCornerRadius(20);
    for (const auto& weakBox : {outlets_.originView, outlets_.destView})
        if (auto box = weakBox.lock()) {
            setCardShadow(*box);
            box->layer()->setCornerRadius(7);
        }
    auto self = std::static_pointer_cast<OriginDestinationView>(shared_from_this());
    // The popup edits these objects; the caller's places are used again only in the commit after a
    // Save, which a cancelled popup does not reach. Both results are dereferenced at once, so
    // workingCopy must not return null.
    originPlaceData_ = PlaceCopies::workingCopy(callerOrigin_);
    destPlaceData_ = PlaceCopies::workingCopy(callerDestination_);
    // Notes the text each position belongs to. When the box later holds other text, Save knows
    // that the position is out of date.
    originLocatedFor_ = originPlaceData_->address_;
    destLocatedFor_ = destPlaceData_->address_;
    struct Side {
        std::weak_ptr<UITextView> text;
        std::weak_ptr<UIButton> star;
        std::shared_ptr<PlaceData> place;
    };
    // Both sides go through the same steps; a side whose text box is missing is skipped, its star
    // included.
    for (const auto& side : {Side{outlets_.originTextView, outlets_.originFavBtn, originPlaceData_},
                             Side{outlets_.destTextView, outlets_.destFavBtn, destPlaceData_}}) {
        auto text = side.text.lock();
        if (!text) continue;
        text->setInputAccessoryView(createTextViewToolbar(text));
        text->setDelegate(std::static_pointer_cast<UITextViewDelegate>(self));
        text->setText(side.place->address_);
        setStar(side.star.lock(), text->text());
    }
    if (auto map = outlets_.mapView.lock()) {
        // The map gets both places and the route before the single refresh, so that it draws them
        // together.
        map->setOriginPlaceData(originPlaceData_);
        map->setDestPlaceData(destPlaceData_);
        map->setTripRouteData(tRouteData_);
        map->refreshMapView();
    }
    sa_handler_ = SearchAddressHandler::initWithParentVc(self);
    // Added after the nib's content, so the search view lies on top of it.
    bgView_->addSubview(sa_handler_);
    if (auto loader = outlets_.loaderView.lock()) loader->stopLoader();
    openInAnimation();
}

// The star is filled when exactly this text is stored as a favourite; a difference of one
// character shows it empty.
void OriginDestinationView::setStar(const std::shared_ptr<UIButton>& star, const std::string& address) {
    if (star) star->setImage(UIImage::imageNamed(fa_->isExist(address) ? "favAddress" : "unfavAddress"),
                             UIControlStateNormal);
}

void OriginDestinationView::originLocButtonTapped(const std::shared_ptr<UIButton>& button) {
    if (button) UIButtonAnimate::pulsate(*button);
    auto head = outlets_.originHeadLabel.lock();
    auto typed = outlets_.originTextView.lock();
    // The other side's place is what searchRegionCenter() receives: a search for the origin is
    // centred with the help of the destination, and the other way round in destLocButtonTapped().
    // The text already in the box is passed along as well.
    sa_handler_->openSearchAddress(head ? head->text() : kOriginPlaceType,
                                   std::static_pointer_cast<OriginDestinationView>(shared_from_this()),
                                   searchRegionCenter(destPlaceData_, outlets_.mapView.lock()),
                                   typed ? typed->text() : "");
}

void OriginDestinationView::destLocButtonTapped(const std::shared_ptr<UIButton>& button) {
    if (button) UIButtonAnimate::pulsate(*button);
    auto head = outlets_.destHeadLabel.lock();
    auto typed = outlets_.destTextView.lock();
    sa_handler_->openSearchAddress(head ? head->text() : "Destination",
                                   std::static_pointer_cast<OriginDestinationView>(shared_from_this()),
                                   searchRegionCenter(originPlaceData_, outlets_.mapView.lock()),
                                   typed ? typed->text() : "");
}

void OriginDestinationView::notify(const std::shared_ptr<ZVPlaceDataWithStatus>& result) {
    if (!result || !result->pData_) return;
    isViewDataChanged_ = true;
    // Any type other than kOriginPlaceType is taken as the destination.
    const bool origin = result->place_type_ == kOriginPlaceType;
    auto place = origin ? originPlaceData_ : destPlaceData_;
    // The result is written into the existing working copy, and its address is noted as located,
    // so that Save can skip the lookup while the box still shows that text.
    PlaceCopies::takeFound(*place, *result->pData_);
    (origin ? originLocatedFor_ : destLocatedFor_) = place->address_;
    auto map = outlets_.mapView.lock();
    if (map) origin ? map->setOriginPlaceData(place) : map->setDestPlaceData(place);
    if (auto text = outlets_.originTextView.lock()) text->setText(originPlaceData_->address_);
    if (auto text = outlets_.destTextView.lock()) text->setText(destPlaceData_->address_);
    if (map) map->refreshMapView();
}

void OriginDestinationView::originFavButtonTapped(const std::shared_ptr<UIButton>& button) {
    if (button) UIButtonAnimate::pulsate(*button);
    showFavorites(true);
}

void OriginDestinationView::destFavButtonTapped(const std::shared_ptr<UIButton>& button) {
    if (button) UIButtonAnimate::pulsate(*button);
    showFavorites(false);
}

void OriginDestinationView::showFavorites(bool origin) {
    // The popups report back without saying which side they were opened for, so it is remembered
    // here for didSelectFavoriteAddress() and didAddFavoriteAddress().
    isOriginFav_ = origin;
    auto text = (origin ? outlets_.originTextView : outlets_.destTextView).lock();
    if (text) text->resignFirstResponder();
    const auto& place = origin ? originPlaceData_ : destPlaceData_;
    // A fresh record, so the name that the add popup writes does not touch the place. The address
    // is the text in the box, while the position is that of the working copy.
    auto record = std::make_shared<FavoriteAddressData>();
    record->address_ = text ? text->text() : std::string();
    record->latitude_ = place->latitude_;
    record->longitude_ = place->longitude_;

    auto window = this->window();
    // The popup covers the whole window when there is one, not just this view's area.
    const CGRect area = window ? window->bounds() : bounds();
    const CGRect frame = CGRectMake(0, 0, area.size.width, area.size.height);
    auto self = std::static_pointer_cast<OriginDestinationView>(shared_from_this());
    std::shared_ptr<UIView> popup;
    // An address already stored, or an empty box, opens the list to choose from; any other text
    // opens the popup that adds it.
    if (fa_->isExist(record->address_) || record->address_.empty()) {
        favView_ = FavAddressView::create(frame);
        favView_->setDelegate_(std::static_pointer_cast<FavAddressViewDelegate>(self));
        favView_->setFavoriteAddress(record);
        popup = favView_;
    } else {
        addFavView_ = AddFavoriteView::create(frame);
        addFavView_->setDelegate_(std::static_pointer_cast<AddFavoriteViewDelegate>(self));
        addFavView_->setFavoriteAddress(record);
        popup = addFavView_;
    }
    if (window) window->addSubview(popup);
}

void OriginDestinationView::didSelectFavoriteAddress(const std::shared_ptr<FavoriteAddressData>& favorite) {
    if (!favorite) return;
    const auto& place = isOriginFav_ ? originPlaceData_ : destPlaceData_;
    // Address, position and located text change together, so Save treats the favourite as located
    // and does not look it up again, provided it has a position.
    place->address_ = favorite->address_;
    place->latitude_ = favorite->latitude_;
    place->longitude_ = favorite->longitude_;
    (isOriginFav_ ? originLocatedFor_ : destLocatedFor_) = favorite->address_;
    if (auto text = (isOriginFav_ ? outlets_.originTextView : outlets_.destTextView).lock())
        text->setText(favorite->address_);
    setStar((isOriginFav_ ? outlets_.originFavBtn : outlets_.destFavBtn).lock(), favorite->address_);
    // A favourite with an empty address does not by itself count as a change to save.
    if (!place->address_.empty()) isViewDataChanged_ = true;
    if (auto map = outlets_.mapView.lock()) {
        isOriginFav_ ? map->setOriginPlaceData(place) : map->setDestPlaceData(place);
        map->refreshMapView();
    }
}

void OriginDestinationView::didAddFavoriteAddress(const std::shared_ptr<FavoriteAddressData>&) {
    auto text = (isOriginFav_ ? outlets_.originTextView : outlets_.destTextView).lock();
    // The favourite is already stored when this is called, so looking up the text in the box now
    // fills the star.
    setStar((isOriginFav_ ? outlets_.originFavBtn : outlets_.destFavBtn).lock(), text ? text->text() : "");
    if (auto map = outlets_.mapView.lock()) {
        isOriginFav_ ? map->setOriginPlaceData(originPlaceData_) : map->setDestPlaceData(destPlaceData_);
        map->refreshMapView();
    }
}

std::shared_ptr<UIToolbar> OriginDestinationView::createTextViewToolbar(const std::shared_ptr<UITextView>& textView) {
    auto toolbar = std::make_shared<UIToolbar>(CGRectMake(0, 0, textView ? textView->frame().size.width : 0, 44));
    // The flexible space takes up the free width and pushes Done to the right edge.
    auto flexible = std::make_shared<UIBarButtonItem>(UIBarButtonSystemItemFlexibleSpace, nullptr);
    // The toolbar belongs to a text view inside this popup, so a strong pointer in the button's
    // action would keep the popup alive.
    std::weak_ptr<OriginDestinationView> weak = std::static_pointer_cast<OriginDestinationView>(shared_from_this());
    auto done = std::make_shared<UIBarButtonItem>("Done", UIBarButtonItemStylePlain, [weak] {
        if (auto self = weak.lock()) self->doneToolbarTapped();
    });
    toolbar->setItems({flexible, done});
    return toolbar;
}

// Either toolbar's Done takes over the text of both boxes. Only the address changes: the position
// and the located text stay as they were, and that mismatch is what makes Save look the new text
// up.
void OriginDestinationView::doneToolbarTapped() {
    if (auto text = outlets_.originTextView.lock()) {
        text->resignFirstResponder();
        originPlaceData_->address_ = text->text();
    }
    if (auto text = outlets_.destTextView.lock()) {
        text->resignFirstResponder();
        destPlaceData_->address_ = text->text();
    }
}

// Every edit is allowed; the call only serves to note that there is something to save. Typing a
// character and deleting it again still counts as a change.
bool OriginDestinationView::shouldChangeTextInRange(const std::shared_ptr<UITextView>&, NSRange, const std::string&) {
    isViewDataChanged_ = true;
    return true;
}

void OriginDestinationView::doneButtonTapped() { saveButtonTapped(); }

void OriginDestinationView::saveButtonTapped() {
    // While the distance is asked for, one answer is awaited.
    if (closing_ || requesting_) return;
    auto loader = outlets_.loaderView.lock();
    if (loader) loader->startLoader();
    // With nothing changed, the popup closes without a request and without telling the delegate.
    if (!isViewDataChanged_) {
        closeView();
        return;
    }
    // Cleared now so that it shows edits made while the request runs; a failed request sets it
    // again. requesting_ stays true across both lookups and the distance request, so each path
    // that ends the chain has to clear it, or Save would stay blocked.
    isViewDataChanged_ = false;
    requesting_ = true;
    locateTypedPlaces();
}

// A place typed by hand, not found by the search nor chosen from the
// favourites, still has the position of what it replaced, or none: its text
// is located first, so the distance is asked for between the places the
// boxes name. Text that names no place keeps no position: without road data
// it is kept as typed, as any place is; with road data it is an invalid address.
void OriginDestinationView::locateTypedPlaces(int firstSide) {
    // Only a new pass, starting at side 0, clears the flag. When the pass resumes at side 1 or 2,
    // an origin that was not found must still be remembered.
    if (firstSide == 0) typedNotFound_ = false;
    for (int side = firstSide; side < 2; ++side) {
        const bool origin = side == 0;
        const auto& place = origin ? originPlaceData_ : destPlaceData_;
        auto box = (origin ? outlets_.originTextView : outlets_.destTextView).lock();
        const std::string typed = box ? box->text() : place->address_;
        // A side needs no lookup only if its text is the one last located and it has a position.
        // For example, if the box was opened with "A" and now reads "B", "B" is looked up even
        // though the position of "A" is still there.
        const bool located = typed == (origin ? originLocatedFor_ : destLocatedFor_) &&
                             hasPosition(locationOf(place)->coordinate());
        if (typed.empty() || located) continue;
        std::weak_ptr<OriginDestinationView> weak =
            std::static_pointer_cast<OriginDestinationView>(shared_from_this());
        // One lookup runs at a time: the function returns here, and typedPlaceLocated() resumes
        // the loop with the next side. The typed text travels with the request, so the answer is
        // stored under the text that was asked for, even if the box has changed since.
        MapController().getCoordinatesFromAddressString(typed, [weak, origin, typed](auto location, auto error) {
            if (auto self = weak.lock()) self->typedPlaceLocated(origin, typed, location, error);
        });
        return;
    }
    requestRoadDistance();
}

void OriginDestinationView::typedPlaceLocated(bool origin, const std::string& typed,
                                              const std::shared_ptr<CLLocation>& location,
                                              const std::shared_ptr<NSError>& error) {
    // "No result" is a valid answer, meaning that the text names no place, and is handled further
    // down. Any other error without a location ends this Save as a server failure and leaves the
    // changes pending.
    if (!location && error && error->code() != kCLErrorGeocodeFoundNoResult) {
        // The lookup could not be made: a failure to try again.
        roadDistanceArrived(false, MKErrorServerFailure, 0);
        return;
    }
    // Closed during the lookup: the answer is dropped, and neither the second lookup nor the
    // distance request is started.
    if (closing_) {
        requesting_ = false;
        return;
    }
    const auto& place = origin ? originPlaceData_ : destPlaceData_;
    place->address_ = typed;
    // Text that was not found loses its old position: the coordinate becomes 0, 0 and the decimals
    // become empty, so the position of the former place cannot pass for that of the new text.
    place->coordinate_ = location ? location->coordinate() : CLLocationCoordinate2D{0, 0};
    place->latitude_ = location ? Decimal::fromDouble(place->coordinate_.latitude) : std::nullopt;
    place->longitude_ = location ? Decimal::fromDouble(place->coordinate_.longitude) : std::nullopt;
    (origin ? originLocatedFor_ : destLocatedFor_) = typed;
    // Not reported yet, because without road data the text is kept as typed; roadDistanceArrived()
    // decides.
    if (!location) typedNotFound_ = true;
    if (auto map = outlets_.mapView.lock()) {
        origin ? map->setOriginPlaceData(place) : map->setDestPlaceData(place);
        map->refreshMapView();
    }
    // After the origin the pass goes on with side 1, the destination. After the destination it
    // gets 2, which skips the loop and asks for the distance.
    locateTypedPlaces(origin ? 1 : 2);
}

void OriginDestinationView::requestRoadDistance() {
    std::weak_ptr<OriginDestinationView> weak = std::static_pointer_cast<OriginDestinationView>(shared_from_this());
    // Asked for even when a typed place was not found and its position is 0, 0, because the answer
    // also tells whether there is road data at all.
    MapController().getDistanceFromOrigin(locationOf(originPlaceData_), locationOf(destPlaceData_),
                                          [weak](bool success, long errorCode, double meters) {
                                              if (auto self = weak.lock())
                                                  self->roadDistanceArrived(success, errorCode, meters);
                                          });
}

void OriginDestinationView::roadDistanceArrived(bool success, long errorCode, double meters) {
    // Cleared before the check for closing_, so that every answer ends the request.
    requesting_ = false;
    if (closing_) return;  // cancelled while the distance was asked for: nothing is reported
    if (auto loader = outlets_.loaderView.lock()) loader->stopLoader();
    // This comes before the check of typedNotFound_: without road data a place is kept as typed,
    // so text that was not found is no error here.
    if (!success && errorCode == MKErrorRoutingNotSetUp) {
        keepPlacesWithoutDistance();
        return;
    }
    // A distance may have come back for the position 0, 0, so it is overruled. With an unknown
    // destination, a success of 5000 metres still ends as "placemark not found".
    if (typedNotFound_) {
        // No distance is one to a place never found.
        success = false;
        errorCode = MKErrorPlacemarkNotFound;
    }
    if (!success) {
        // One lookup by code supplies both the line for the log and the message for the user; the
        // popup stays open so that the text can be corrected.
        const auto failure = RoadDistanceFailure::forCode(errorCode);
        SystemLog::write(failure.consoleLine);
        showAlertMessage(failure.message);
        // The changes are still pending: the next Save asks again.
        isViewDataChanged_ = true;
        return;
    }
    // Only now do the edits go back to the caller's places, and the delegate receives what commit
    // returns.
    auto origin = PlaceCopies::commit(callerOrigin_, originPlaceData_);
    auto destination = PlaceCopies::commit(callerDestination_, destPlaceData_);
    // If the metres cannot be turned into a Decimal, 0 is reported, so the delegate still gets
    // both places.
    if (auto delegate = originDestDelegate()) delegate->didSetOrigin(origin, destination, Decimal::fromDouble(meters).value_or(Decimal(0)));
    closeView();
}

void OriginDestinationView::keepPlacesWithoutDistance() {
    const auto failure = RoadDistanceFailure::forCode(MKErrorRoutingNotSetUp);
    SystemLog::write(failure.consoleLine);
    // The warning depends on missingRoadsUntold(), while the log line is written each time.
    if (RoadDistanceFailure::missingRoadsUntold()) showMissingRoadDataWarning();
    auto origin = PlaceCopies::commit(callerOrigin_, originPlaceData_);
    auto destination = PlaceCopies::commit(callerDestination_, destPlaceData_);
    // A separate call from didSetOrigin(), so the delegate can tell "no distance known" from a
    // distance of 0.
    if (auto delegate = originDestDelegate()) delegate->didFillOrigin(origin, destination);
    closeView();
}

// A running request is not stopped; closing_ makes its late answer end without a report.
void OriginDestinationView::cancelButtonTapped() { closeView(); }

void OriginDestinationView::showAlertMessage(const std::string& text) { showRoadDistanceWarning(text); }

void OriginDestinationView::openInAnimation() {
    auto panel = outlets_.popupView.lock();
    if (!panel) return;
    // The frame is noted before scaling, since a transform changes what frame() returns: a panel
    // of 300 by 400 with an identity transform would read 120 by 160 afterwards. The animation
    // restores the noted frame after resetting the transform, which also undoes the move to the
    // centre.
    const CGRect noted = panel->frame();
    panel->setTransform(CGAffineTransformScale(panel->transform(), 0.4, 0.4));
    panel->setCenter(CGPointMake(frame().size.width / 2, frame().size.height / 2));
    bgView_->setBackgroundColor(UIColor::clearColor());
    auto backdrop = bgView_;
    UIView::animateWithDuration(0.5, 0, 0.8, 0.5, UIViewAnimationOptionCurveEaseInOut,
                                [backdrop, panel, noted] {
                                    backdrop->setBackgroundColor(PopupAnimator::darkBackdropColor());
                                    panel->setTransform(CGAffineTransformIdentity);
                                    panel->setFrame(noted);
                                },
                                nullptr);
}

void OriginDestinationView::closeView() {
    if (closing_) return;
    // Set before anything else, so that a second call, or an answer arriving during the animation,
    // finds the popup already closing.
    closing_ = true;
    // The small map stops watching the user's position as the popup goes.
    if (auto map = outlets_.mapView.lock()) map->removeObserver();
    // The search view is taken away at once and has no part in the closing animation.
    sa_handler_->removeFromSuperview();
    PopupAnimator::closeStandard(shared_from_this(), bgView_, outlets_.popupView.lock());
}
