#pragma once
#include <memory>

#include "catalog/screens/MileageRateView.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIScrollViewDelegate.h"
#include "platform/ui/UIView.h"
#include "trips/screen/MainDetailsView.h"
#include "trips/screen/MainPieChartView.h"

class LocationCategoryTable;
class TripDataDBInterface;
class UIRefreshControl;
class ZVLoaderView;
class ZVParentViewController;
struct ZVDistance;

class MainViewDelegate {
public:
    virtual ~MainViewDelegate() = default;
    virtual void didEditTripTapped(const std::shared_ptr<UIView>& sender, const std::shared_ptr<TripDataEx>& trip) = 0;
};

// The body of the trip screen while a trip exists: the summary header over
// the trip card, in a scroll view with pull-to-refresh. It shows one trip,
// applies the live distance steps of the trip being recorded, and stores the
// changes made from the header and the card.
class MainView : public UIView,
                 public UIScrollViewDelegate,
                 public MainPieChartViewDelegate,
                 public MainDetailsViewDelegate,
                 public MileageRateViewDelegae {
    struct Token {};

public:
    static constexpr CGFloat kHeaderTop = 20;
    static constexpr CGFloat kHeaderHeight = 220;
    static constexpr double kLoaderStopDelay = 0.3;
    static constexpr double kRefreshDelay = 1.0;

    static std::shared_ptr<MainView> create(CGRect frame);
    MainView(Token, CGRect frame);
    ~MainView() override;

    void setParentViewCtrl(std::weak_ptr<ZVParentViewController> parent);
    void setDelegate(std::weak_ptr<MainViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void setMainViewFrame(CGRect frame);
    void setTripDataEx_(std::shared_ptr<TripDataEx> trip) { tripDataEx_m = std::move(trip); }
    const std::shared_ptr<TripDataEx>& tripDataEx_() const { return tripDataEx_m; }
    void reloadData();
    // The summary shown (nothing without a trip).
    std::shared_ptr<MainViewData> setupMainViewData(const std::shared_ptr<TripDataEx>& trip);
    void startTracking(bool tracking);
    // One live step of the recorded trip: it moves the trip's end (place,
    // time, metres, and the odometer of a hand-started trip) and stores only
    // those fields, so edits made meanwhile through other copies stay.
    void updateDistance(const ZVDistance& step);
    void stopLoader();
    void refreshPie();
    void notifyCurrencyUpdate();
    void setDefaultLocationCategory(const std::shared_ptr<TripDataEx>& trip);

    void didEditButtonTapped(const std::shared_ptr<UIView>& sender) override;
    void didMileageButtonTapped(const std::shared_ptr<UIView>& sender) override;
    void didSelectMileageRate(const std::string& mileageType, const std::string& purpose) override;
    void didStartEndCloseAnimation(bool started) override;
    void didUpdateTripDataEx(const std::shared_ptr<TripDataEx>& trip) override;

    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<MainPieChartView>& pieChartView() const { return pieChartView_; }
    const std::shared_ptr<MainDetailsView>& mainDetailsView() const { return mainDetailsView_; }
    const std::shared_ptr<ZVLoaderView>& loaderView() const { return loaderView_; }
    const std::shared_ptr<UIRefreshControl>& refreshControl() const { return refreshControl_; }

private:
    void build();

    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<UIRefreshControl> refreshControl_;
    std::shared_ptr<MainPieChartView> pieChartView_;
    std::shared_ptr<MainDetailsView> mainDetailsView_;
    std::shared_ptr<MileageRateView> mileRateView_;
    std::shared_ptr<TripDataDBInterface> tripDBInterface_;
    std::shared_ptr<LocationCategoryTable> location_cat_table_;
    std::shared_ptr<ZVLoaderView> loaderView_;
    std::weak_ptr<ZVParentViewController> parentVc_;
    std::weak_ptr<MainViewDelegate> delegate_;
    std::shared_ptr<TripDataEx> tripDataEx_m;
};
