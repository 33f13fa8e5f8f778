#pragma once
#include <memory>

#include "platform/foundation/Decimal.h"
#include "shell/controls/ZVParentViewController.h"
#include "shell/loaders/ConnectivityRule.h"
#include "trips/places/ZVPlaceView.h"

class UIButton;
class UIScrollView;
class ZVLoaderView;

class OriginDestinationViewCtrlDelegate {
public:
    virtual ~OriginDestinationViewCtrlDelegate() = default;
    virtual void didSetOrigin(const std::shared_ptr<PlaceData>& origin, const std::shared_ptr<PlaceData>& destination,
                              Decimal meters) = 0;
};

// The screen form of the origin and destination entry: a card titled
// "Origin / Destination" over a dimmed screen, with the two address blocks
// and a small map. "Done", or a tap outside the card, saves: when a place
// changed, the road distance is asked for and reported with the places. It
// edits copies of the caller's places and writes them back only when the
// distance came; a failed request keeps the screen open with the change
// still pending.
// Its network watch (ConnectivityFollower::setUpReachability) is not part of
// the set-up, and nothing reads its hasInet.
class OriginDestinationViewCtrl : public ZVParentViewController,
                                  public ZVPlaceViewDelegate,
                                  public SearchDelegate,
                                  public ConnectivityFollower {
public:
    void setDelegate(std::weak_ptr<OriginDestinationViewCtrlDelegate> delegate) { delegate_ = std::move(delegate); }
    void setOriginPlace_(std::shared_ptr<PlaceData> place) { originPlace_ = std::move(place); }
    void setDestinationPlace_(std::shared_ptr<PlaceData> place) { destinationPlace_ = std::move(place); }
    void setTRouteData_(std::shared_ptr<TripRouteData> route) { tRouteData_ = std::move(route); }

    // Builds the screen over `frame` and opens it.
    void setupData(CGRect frame);
    void openInAnimation();
    void closeView();
    void didOriginSearchTapped(const std::shared_ptr<ZVAddressView>& addressView) override;
    void didDestSearchTapped(const std::shared_ptr<ZVAddressView>& addressView) override;
    void didTouchTextField(const std::shared_ptr<UIView>& view) override;
    void didKeyDoneTapped() override;
    void saveButtonTapped();
    void cancelButtonTapped();
    void showAlertMessage(const std::string& text);

    const std::shared_ptr<ZVPlaceView>& placeView() const { return originDestPlaceView_; }
    const std::shared_ptr<SearchAddressHandler>& searchHandler() const { return sa_handler_; }
    const std::shared_ptr<UIView>& card() const { return bgView_; }
    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<UIButton>& doneButton() const { return doneButton_; }
    std::shared_ptr<ZVLoaderView> loader() const { return loader_.lock(); }

private:
    void roadDistanceArrived(bool success, long errorCode, double meters);

    std::shared_ptr<ZVPlaceView> originDestPlaceView_;
    std::shared_ptr<SearchAddressHandler> sa_handler_;
    std::shared_ptr<UIView> bgView_;
    CGRect rectFrame_;
    std::weak_ptr<OriginDestinationViewCtrlDelegate> delegate_;
    // The caller's places, written to only when a Save went through.
    std::shared_ptr<PlaceData> originPlace_;
    std::shared_ptr<PlaceData> destinationPlace_;
    std::shared_ptr<TripRouteData> tRouteData_;
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<UIButton> doneButton_;
    std::weak_ptr<ZVLoaderView> loader_;
    bool closing_ = false;
};
