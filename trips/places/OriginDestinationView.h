#pragma once
#include <memory>
#include <string>

#include "platform/foundation/Decimal.h"
#include "platform/ui/UITextViewDelegate.h"
#include "platform/ui/UIView.h"
#include "trips/places/AddFavoriteView.h"
#include "trips/places/FavAddressView.h"
#include "trips/places/SearchAddressHandler.h"

class CLLocation;
class NSError;
class UIButton;
class UILabel;
class UITextView;
class UIToolbar;
class ZVLoaderView;
class ZVMapSmallView;
struct PlaceData;
struct TripRouteData;

class OriginDestinationViewDelegate {
public:
    virtual ~OriginDestinationViewDelegate() = default;
    virtual void didSetOrigin(const std::shared_ptr<PlaceData>& origin, const std::shared_ptr<PlaceData>& destination,
                              Decimal meters) = 0;
    // The places without a road distance (this device has no road routing).
    virtual void didFillOrigin(const std::shared_ptr<PlaceData>& origin,
                               const std::shared_ptr<PlaceData>& destination) = 0;
};

// The popup in which the user sets a trip's origin and destination: each by
// address search, from the favourites or by typing, both shown on a small map.
// Save locates what was typed, asks the directions service for the road
// distance and reports the places and the distance. The popup edits copies:
// the caller's places change only when a Save went through, so Cancel, or a
// failed request, leaves them as they were.
// Without road routing no distance can come, however often Save is pressed:
// Save then reports the places alone and closes, and the first time it says
// that road distances need road data.
class OriginDestinationView : public UIView,
                              public UITextViewDelegate,
                              public SearchAddressObserver,
                              public AddFavoriteViewDelegate,
                              public FavAddressViewDelegate {
    struct Token {};

public:
    static constexpr const char* kOriginPlaceType = "Origin";

    // `frame`: the window's bounds. Places and route may be missing.
    static std::shared_ptr<OriginDestinationView> create(CGRect frame, std::shared_ptr<PlaceData> origin,
                                                         std::shared_ptr<PlaceData> destination,
                                                         std::shared_ptr<TripRouteData> route);
    OriginDestinationView(Token, CGRect frame);

    void setup();
    void originLocButtonTapped(const std::shared_ptr<UIButton>& button);
    void destLocButtonTapped(const std::shared_ptr<UIButton>& button);
    void notify(const std::shared_ptr<ZVPlaceDataWithStatus>& result) override;
    void originFavButtonTapped(const std::shared_ptr<UIButton>& button);
    void destFavButtonTapped(const std::shared_ptr<UIButton>& button);
    void didSelectFavoriteAddress(const std::shared_ptr<FavoriteAddressData>& favorite) override;
    void didAddFavoriteAddress(const std::shared_ptr<FavoriteAddressData>& favorite) override;
    std::shared_ptr<UIToolbar> createTextViewToolbar(const std::shared_ptr<UITextView>& textView);
    void doneToolbarTapped();
    bool shouldChangeTextInRange(const std::shared_ptr<UITextView>& textView, NSRange range,
                                 const std::string& text) override;
    void saveButtonTapped();
    void doneButtonTapped();
    void cancelButtonTapped();
    void showAlertMessage(const std::string& text);
    void openInAnimation();
    void closeView();

    std::shared_ptr<OriginDestinationViewDelegate> originDestDelegate() const { return originDestDelegate_.lock(); }
    void setOriginDestDelegate_(std::weak_ptr<OriginDestinationViewDelegate> delegate) {
        originDestDelegate_ = std::move(delegate);
    }

    // The places being edited (copies of the caller's).
    const std::shared_ptr<PlaceData>& originPlaceData() const { return originPlaceData_; }
    const std::shared_ptr<PlaceData>& destPlaceData() const { return destPlaceData_; }
    bool isViewDataChanged() const { return isViewDataChanged_; }
    bool isOriginFav() const { return isOriginFav_; }
    const std::shared_ptr<SearchAddressHandler>& searchHandler() const { return sa_handler_; }
    const std::shared_ptr<AddFavoriteView>& addFavView() const { return addFavView_; }
    const std::shared_ptr<FavAddressView>& favView() const { return favView_; }

    // Outlets.
    const std::shared_ptr<UIView>& bgView() const { return bgView_; }
    struct Outlets {
        std::weak_ptr<UIView> popupView, originView, destView, mapContainerView;
        std::weak_ptr<UIButton> originFavBtn, destFavBtn, originLocBtn, destLocBtn, saveButton, cancelButton;
        std::weak_ptr<UITextView> originTextView, destTextView;
        std::weak_ptr<UILabel> originHeadLabel, destHeadLabel;
        std::weak_ptr<ZVMapSmallView> mapView;
        std::weak_ptr<ZVLoaderView> loaderView;
    };
    void connect(const Outlets& outlets) { outlets_ = outlets; }
    const Outlets& outlets() const { return outlets_; }

private:
    void showFavorites(bool origin);
    void setStar(const std::shared_ptr<UIButton>& star, const std::string& address);
    void locateTypedPlaces(int firstSide = 0);
    void typedPlaceLocated(bool origin, const std::string& typed, const std::shared_ptr<CLLocation>& location,
                           const std::shared_ptr<NSError>& error);
    void requestRoadDistance();
    void roadDistanceArrived(bool success, long errorCode, double meters);
    void keepPlacesWithoutDistance();

    std::shared_ptr<UIView> bgView_;
    Outlets outlets_;
    std::shared_ptr<SearchAddressHandler> sa_handler_;
    // What the caller gave, written to only by a Save that went through.
    std::shared_ptr<PlaceData> callerOrigin_;
    std::shared_ptr<PlaceData> callerDestination_;
    std::shared_ptr<PlaceData> originPlaceData_;
    std::shared_ptr<PlaceData> destPlaceData_;
    // The address each place's position belongs to: text typed over it has
    // no position until it is located.
    std::string originLocatedFor_;
    std::string destLocatedFor_;
    // This Save's typed text that names no place.
    bool typedNotFound_ = false;
    std::shared_ptr<TripRouteData> tRouteData_;
    bool isViewDataChanged_ = false;
    std::shared_ptr<FavoriteAddresses> fa_;
    std::shared_ptr<AddFavoriteView> addFavView_;
    std::shared_ptr<FavAddressView> favView_;
    bool isOriginFav_ = false;
    bool closing_ = false;
    bool requesting_ = false;
    std::weak_ptr<OriginDestinationViewDelegate> originDestDelegate_;
};
