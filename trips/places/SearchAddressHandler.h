#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UIView.h"
#include "trips/places/SearchAddressView.h"

struct ZVPlaceDataWithStatus;

class SearchAddressObserver {
public:
    virtual ~SearchAddressObserver() = default;
    virtual void notify(const std::shared_ptr<ZVPlaceDataWithStatus>& result) = 0;
};

// Opens the address search for a named place type ("Origin", "Destination")
// and hands the chosen place back to the observer with that type. An
// invisible view that its host adds to its own view, so that it has a window.
class SearchAddressHandler : public UIView, public SearchAddressViewDelegate {
public:
    static std::shared_ptr<SearchAddressHandler> initWithParentVc(std::shared_ptr<UIResponder> host);

    // A later search replaces the place type and the observer. `near`: where
    // the place sought likely is (the trip's other place, the map's middle),
    // so the suggestions nearer it come first when the device's position is unknown.
    // `typed`: the text already in the field the search is for; the search starts from it.
    void openSearchAddress(const std::string& placeType, std::weak_ptr<SearchAddressObserver> observer,
                           std::optional<CLLocationCoordinate2D> near = std::nullopt, const std::string& typed = "");
    void didSearchAddressTapped(const std::shared_ptr<PlaceData>& place) override;

    const std::weak_ptr<UIResponder>& parentVc_() const { return parentVc_m; }
    void setParentVc_(std::weak_ptr<UIResponder> host) { parentVc_m = std::move(host); }
    const std::string& placeType() const { return place_type_; }
    // The popup of the last search, while it is open.
    std::shared_ptr<SearchAddressView> searchView() const { return searchView_.lock(); }

private:
    std::weak_ptr<SearchAddressObserver> observer_;
    std::string place_type_;
    // Weak: the host owns the handler.
    std::weak_ptr<UIResponder> parentVc_m;
    std::weak_ptr<SearchAddressView> searchView_;
};
