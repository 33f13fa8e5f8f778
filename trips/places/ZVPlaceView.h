/*
 * Declares the view that joins the origin block, the destination block and the map, and stands
 * between them and the screen. It receives block changes as ZVAddressViewDelegate, search taps as
 * SearchDelegate and search results as SearchAddressObserver. Taps go on to a second
 * SearchDelegate outside, and the result returns through notify.
 */
#pragma once
#include <memory>

#include "platform/ui/UIView.h"
#include "trips/places/SearchAddressHandler.h"
#include "trips/places/ZVAddressView.h"

class ZVMapSmallView;
class ZVParentViewController;
struct TripRouteData;

class ZVPlaceViewDelegate {
public:
    virtual ~ZVPlaceViewDelegate() = default;
    virtual void didTouchTextField(const std::shared_ptr<UIView>& view) = 0;
    virtual void didKeyDoneTapped() = 0;
};

// The origin block and the destination block above a small map.
class ZVPlaceView : public UIView,
                    public ZVAddressViewDelegate,
                    public SearchAddressObserver,
                    public SearchDelegate {
    // As in ZVAddressView, steers construction to create(), without which the blocks and the map
    // would be null.
    struct Token {};

public:
    static std::shared_ptr<ZVPlaceView> create(CGRect frame, std::weak_ptr<ZVParentViewController> parentVc);
    ZVPlaceView(Token, CGRect frame);

    void setOriginPlaceData(const std::shared_ptr<PlaceData>& place);
    void setDestPlaceData(const std::shared_ptr<PlaceData>& place);
    void setTripRouteData(const std::shared_ptr<TripRouteData>& route);
    // Ignores a null result or one without place data. place_type_ "Origin" selects the origin;
    // any other value selects the destination.
    void notify(const std::shared_ptr<ZVPlaceDataWithStatus>& result) override;
    void didOriginSearchTapped(const std::shared_ptr<ZVAddressView>& addressView) override;
    void didDestSearchTapped(const std::shared_ptr<ZVAddressView>& addressView) override;
    // `type` is the block's title, compared with "Origin" in the same way as in notify.
    void didUpdateMapSmall(const std::shared_ptr<PlaceData>& place, const std::string& type) override;
    void didKeyDoneTapped();
    void removeObserver();
    // Set once by build and not recomputed when the frame changes; 0 before that.
    CGFloat getScrollViewHt() const { return scrollViewht_; }

    void setDelegate(std::weak_ptr<ZVPlaceViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // Must not be given this view itself: the search methods forward to this delegate and would
    // call themselves without end.
    void setSa_delegate_(std::weak_ptr<SearchDelegate> delegate) { sa_delegate_ = std::move(delegate); }
    const std::shared_ptr<ZVAddressView>& originView() const { return originView_; }
    const std::shared_ptr<ZVAddressView>& destView() const { return destView_; }
    const std::shared_ptr<ZVMapSmallView>& mapSmallView() const { return mapSmallView_; }
    const std::shared_ptr<PlaceData>& originPlaceData() const { return originPlaceData_; }
    const std::shared_ptr<PlaceData>& destPlaceData() const { return destPlaceData_; }

private:
    void build();

    // The two blocks and the map are made in build and used without null checks afterwards.
    std::shared_ptr<ZVAddressView> originView_;
    std::shared_ptr<ZVAddressView> destView_;
    std::shared_ptr<ZVMapSmallView> mapSmallView_;
    CGFloat scrollViewht_ = 0;
    std::shared_ptr<TripRouteData> trData_;
    // After a setter has run, the same object as the caller, the block and the map were given. The
    // same goes for destPlaceData_.
    std::shared_ptr<PlaceData> originPlaceData_;
    std::shared_ptr<PlaceData> destPlaceData_;
    // The three pointers to the outside are weak, so this view keeps none of their targets alive,
    // and each is locked before use.
    std::weak_ptr<ZVPlaceViewDelegate> delegate_;
    std::weak_ptr<ZVParentViewController> parentVc_;
    std::weak_ptr<SearchDelegate> sa_delegate_;
};
