/*
 * Declares the header view and the interface it reports taps through. The view is the data source
 * of its own pie: the three chart overrides answer from slices_ and sliceColors_, which have to be
 * filled before the chart asks. create is the way in, as the constructor alone builds no subviews
 * and leaves the pointers to them empty.
 */
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/charts/PieChart.h"
#include "platform/ui/UIView.h"
#include "trips/screen/KeptNumberText.h"

class UIButton;
class UIImageView;
class UILabel;
class ActivityIndicatorWidget;
class CornerMarkView;
struct MainViewData;

class MainPieChartViewDelegate {
public:
    virtual ~MainPieChartViewDelegate() = default;
    // The sender is the tapped button, passed as a UIView.
    virtual void didEditButtonTapped(const std::shared_ptr<UIView>& sender) = 0;
    virtual void didMileageButtonTapped(const std::shared_ptr<UIView>& sender) = 0;
};

// The header of the trip screen: the trip's mileage type and purpose, "Tap to
// edit", a donut of deduction against expenses with both amounts, and the
// "In Progress" indicator while a trip is being recorded.
class MainPieChartView : public UIView, public PieChartDataSource {
    // Private, so code outside the class can't name it and goes through create.
    struct Token {};

public:
    // Measured from the pie's middle: slices show from 35 to 75, the shaded ring over them from 35
    // to 40. The pie's frame is twice the outer radius, 150.
    static constexpr CGFloat kOuterRadius = 75;
    static constexpr CGFloat kRingRadius = 40;
    static constexpr CGFloat kInnerRadius = 35;

    static std::shared_ptr<MainPieChartView> create(CGRect frame);
    MainPieChartView(Token, CGRect frame);

    // The two slices, deduction first: amounts between 0 and 1 scale both by
    // ten, then each is rounded half away from zero.
    static std::array<long, 2> slicesFor(double deduction, double expenses);

    void setMainViewData_(std::shared_ptr<MainViewData> data) { mainViewData_m = std::move(data); }
    const std::shared_ptr<MainViewData>& mainViewData_() const { return mainViewData_m; }
    void reloadPieData();
    // Replaces the chart object, so a copy of pieChart() taken before is then no longer the one
    // shown.
    void refreshPie();
    void setMileageRate(const std::string& type, const std::string& purpose);
    void setPendingMileageRate();
    void activityAnimate(bool animate);
    void showHideMileageLabel(bool hide);
    void mileageTypeBtnTapped();
    void editTripTapped();

    void setDelegate(std::weak_ptr<MainPieChartViewDelegate> delegate) { delegate_ = std::move(delegate); }

    long numberOfSlicesInPieChart(const PieChart& pieChart) override;
    double valueForSliceAtIndex(const PieChart& pieChart, long index) override;
    std::shared_ptr<UIColor> colorForSliceAtIndex(const PieChart& pieChart, long index) override;

    // May be ahead of the pie on screen, which is reloaded 0.3 seconds after they change.
    const std::vector<long>& slices() const { return slices_; }
    const std::shared_ptr<PieChart>& pieChart() const { return pieChart_; }
    const std::shared_ptr<UILabel>& mileageRateLbL() const { return mileageRateLbL_; }
    const std::shared_ptr<UIImageView>& mileageRateImgView() const { return mileageRateImgView_; }
    const std::shared_ptr<CornerMarkView>& triangleShapeLayer() const { return triangleShapeLayer_; }
    const std::shared_ptr<UILabel>& deductionAmountLbl() const { return deductionAmountLbl_; }
    const std::shared_ptr<UILabel>& expenseAmountLbl() const { return expenseAmountLbl_; }
    const std::shared_ptr<UILabel>& inProgressLbl() const { return inProgressLbl_; }
    const std::shared_ptr<ActivityIndicatorWidget>& dgIndiView() const { return dgIndiView_; }
    // The last value given to activityAnimate, and false before the first call, although the
    // hidden widget has been started by then.
    bool isInProgressAnimating() const { return animating_; }
    const std::shared_ptr<UIButton>& mileageTypeButton() const { return mileageTypeBtn_; }
    const std::shared_ptr<UIButton>& editButton() const { return editBtn_; }

private:
    void build();
    void createPieView();
    void rightSideView();
    void createButtons();
    void createIndicator();
    static void fadeInNewText(const std::shared_ptr<UILabel>& label);

    std::shared_ptr<UIView> pieFrameView_;
    std::shared_ptr<UIView> containerView_;
    std::shared_ptr<UIView> triangleView_;
    std::shared_ptr<CornerMarkView> triangleShapeLayer_;
    std::shared_ptr<UIButton> mileageTypeBtn_;
    std::shared_ptr<UIImageView> mileageRateImgView_;
    std::shared_ptr<UILabel> mileageRateLbL_;
    std::shared_ptr<PieChart> pieChart_;
    std::shared_ptr<UIView> ringCircle_;
    // Deduction, then expenses, as whole numbers from slicesFor: weights for the pie, not amounts
    // to show.
    std::vector<long> slices_;
    std::vector<std::shared_ptr<UIColor>> sliceColors_;
    std::shared_ptr<UILabel> deductionAmountLbl_;
    std::shared_ptr<UILabel> expenseAmountLbl_;
    std::shared_ptr<UIButton> editBtn_;
    std::shared_ptr<ActivityIndicatorWidget> dgIndiView_;
    std::shared_ptr<UILabel> inProgressLbl_;
    // One for each amount: a shared one would see the number change from call to call and write
    // its text each time.
    KeptNumberText deductionText_{"%@ %0.2f"};
    KeptNumberText expenseText_{"%@ %0.2f"};
    bool animating_ = false;
    std::shared_ptr<MainViewData> mainViewData_m;
    // Weak, so that the view doesn't keep its delegate alive.
    std::weak_ptr<MainPieChartViewDelegate> delegate_;
};
