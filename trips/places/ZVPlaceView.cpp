/*
 * Lays out two address blocks over a small map and keeps each end's place the same object in this
 * view, its block and the map. Places come in through the setters, or through notify, which merges
 * a search result into the place already held. Changes made in a block come back through
 * didUpdateMapSmall and go on to the map, while search taps pass through to sa_delegate_.
 * refreshMapView follows new data from a route, a search or a block, but the two place setters
 * leave it to a later call.
 */
#include "trips/places/ZVPlaceView.h"

#include "shell/controls/ZVParentViewController.h"
#include "store/PlaceData.h"
#include "trips/maps/ZVMapSmallView.h"
#include "trips/places/PlaceCopies.h"

namespace {
constexpr CGFloat kBlockHeight = 100;
// Two blocks of 100 end at 200, so this leaves a gap of 15. It is not derived from kBlockHeight
// and has to be changed along with it.
constexpr CGFloat kMapTop = 215;
constexpr CGFloat kMapHeight = 240;
constexpr CGFloat kBottomMargin = 20;
}  // namespace

std::shared_ptr<ZVPlaceView> ZVPlaceView::create(CGRect frame, std::weak_ptr<ZVParentViewController> parentVc) {
    auto view = std::make_shared<ZVPlaceView>(Token{}, frame);
    view->parentVc_ = std::move(parentVc);
    // Only now does a shared_ptr own the view, which shared_from_this in build depends on.
    view->build();
    return view;
}

ZVPlaceView::ZVPlaceView(Token, CGRect frame) : UIView(frame) {}

void ZVPlaceView::build() {
    // Empty places to start with, so that notify has an object to fill even if no setter has run.
    originPlaceData_ = std::make_shared<PlaceData>();
    destPlaceData_ = std::make_shared<PlaceData>();
    const CGFloat width = frame().size.width;
    auto self = std::static_pointer_cast<ZVPlaceView>(shared_from_this());
    originView_ = ZVAddressView::create(CGRectMake(0, 0, width, kBlockHeight), "Origin", parentVc_);
    destView_ = ZVAddressView::create(CGRectMake(0, kBlockHeight, width, kBlockHeight), "Destination", parentVc_);
    // Both blocks report to this view, which tells them apart by the type string or by the method
    // called.
    for (const auto& block : {originView_, destView_}) {
        block->setDelegate_(std::static_pointer_cast<ZVAddressViewDelegate>(self));
        block->setPlaceView_(std::static_pointer_cast<SearchDelegate>(self));
        addSubview(block);
    }
    mapSmallView_ = ZVMapSmallView::create(CGRectMake(0, kMapTop, width, kMapHeight));
    addSubview(mapSmallView_);
    // 215 + 240 + 20 = 475, whatever the frame's own height.
    scrollViewht_ = CGRectGetMaxY(mapSmallView_->frame()) + kBottomMargin;
}

// Does not refresh the map. A caller that sets both places and then the route gets one refresh,
// from setTripRouteData.
void ZVPlaceView::setOriginPlaceData(const std::shared_ptr<PlaceData>& place) {
    originPlaceData_ = place;
    originView_->setPlaceData(place);
    mapSmallView_->setOriginPlaceData(place);
}

void ZVPlaceView::setDestPlaceData(const std::shared_ptr<PlaceData>& place) {
    destPlaceData_ = place;
    destView_->setPlaceData(place);
    mapSmallView_->setDestPlaceData(place);
}

void ZVPlaceView::setTripRouteData(const std::shared_ptr<TripRouteData>& route) {
    trData_ = route;
    mapSmallView_->setTripRouteData(route);
    mapSmallView_->refreshMapView();
}

void ZVPlaceView::notify(const std::shared_ptr<ZVPlaceDataWithStatus>& result) {
    if (!result || !result->pData_) return;
    if (auto controller = parentVc_.lock()) controller->setIsViewDataChanged_(true);
    const bool origin = result->place_type_ == "Origin";
    const auto& place = origin ? originPlaceData_ : destPlaceData_;
    // Fills the existing place instead of replacing the pointer, so the trip data that shares it
    // receives the result as well. The block is then set again to show the new text and star.
    PlaceCopies::takeFound(*place, *result->pData_);
    (origin ? originView_ : destView_)->setPlaceData(place);
    if (origin)
        mapSmallView_->setOriginPlaceData(place);
    else
        mapSmallView_->setDestPlaceData(place);
    mapSmallView_->refreshMapView();
}

void ZVPlaceView::didOriginSearchTapped(const std::shared_ptr<ZVAddressView>& addressView) {
    if (auto delegate = sa_delegate_.lock()) delegate->didOriginSearchTapped(addressView);
}

void ZVPlaceView::didDestSearchTapped(const std::shared_ptr<ZVAddressView>& addressView) {
    if (auto delegate = sa_delegate_.lock()) delegate->didDestSearchTapped(addressView);
}

// Only the map is updated: the block has already written the change into the place it shares with
// this view.
void ZVPlaceView::didUpdateMapSmall(const std::shared_ptr<PlaceData>& place, const std::string& type) {
    if (type == "Origin")
        mapSmallView_->setOriginPlaceData(place);
    else
        mapSmallView_->setDestPlaceData(place);
    mapSmallView_->refreshMapView();
}

void ZVPlaceView::didKeyDoneTapped() {
    if (auto delegate = delegate_.lock()) delegate->didKeyDoneTapped();
}

void ZVPlaceView::removeObserver() { mapSmallView_->removeObserver(); }
