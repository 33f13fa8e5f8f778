/*
 * Puts the address search popup over the whole window and passes the place it reports to the
 * observer, tagged with the place type asked for. The type and observer are stored when a search
 * opens and read only when a place comes back.
 */
#include "trips/places/SearchAddressHandler.h"

#include "platform/ui/UIWindow.h"
#include "store/PlaceData.h"

std::shared_ptr<SearchAddressHandler> SearchAddressHandler::initWithParentVc(std::shared_ptr<UIResponder> host) {
    auto handler = std::make_shared<SearchAddressHandler>();
    handler->parentVc_m = host;
    handler->setUserInteractionEnabled(false);
    return handler;
}

void SearchAddressHandler::openSearchAddress(const std::string& placeType,
                                             std::weak_ptr<SearchAddressObserver> observer,
                                             std::optional<CLLocationCoordinate2D> near, const std::string& typed) {
    place_type_ = placeType;
    observer_ = std::move(observer);
    // With no window yet no popup opens, though the type and observer above are already replaced.
    auto window = this->window();
    if (!window) return;
    const CGSize size = window->frame().size;
    auto view = SearchAddressView::create(CGRectMake(0, 0, size.width, size.height));
    view->setRegionCenter(near);
    view->setDelegate_(std::static_pointer_cast<SearchAddressViewDelegate>(
        std::static_pointer_cast<SearchAddressHandler>(shared_from_this())));
    window->addSubview(view);
    window->bringSubviewToFront(view);
    searchView_ = view;
    // Comes last: the field can take the keys only once it is in a window, and the first query
    // needs the region set above.
    view->beginTyping(typed);
}

void SearchAddressHandler::didSearchAddressTapped(const std::shared_ptr<PlaceData>& place) {
    auto result = std::make_shared<ZVPlaceDataWithStatus>();
    result->pData_ = place;
    result->address_code_ = 0;
    result->place_type_ = place_type_;
    if (auto observer = observer_.lock()) observer->notify(result);
}
