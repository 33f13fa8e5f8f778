#pragma once
#include <array>
#include <memory>
#include <string>

#include "catalog/screens/CatalogPopup.h"
#include "catalog/screens/SelectMileageNameView.h"
#include "platform/foundation/NSDate.h"

class UIScrollView;
class ZVParentViewController;

class MileageRateViewDelegae {
public:
    virtual ~MileageRateViewDelegae() = default;
    virtual void didSelectMileageRate(const std::string& mileageType, const std::string& purpose) = 0;
    virtual void didStartEndCloseAnimation(bool started) { (void)started; }
};

// The "Select Type" popup: the four mileage types as large icons, a ring on
// the selected one with its purpose and an edit button that opens the purpose
// picker. Done, or a tap outside the card, reports type and purpose.
class MileageRateView : public CatalogPopup, public SelectMileageNameViewDelegate {
public:
    static constexpr std::array<const char*, 4> kTypes{"Business", "Personal", "Medical", "Charity"};

    // initWithFrame:cellFrame:startDate:mileageRate:mileageName:. Call build()
    // once the view is owned (create() does both).
    MileageRateView(CGRect frame, CGRect cellFrame, NSDate startDate, std::string mileageRate,
                    std::string mileageName);
    static std::shared_ptr<MileageRateView> create(CGRect frame, CGRect cellFrame, NSDate startDate,
                                                   const std::string& mileageRate, const std::string& mileageName);

    void setDelegate_(std::weak_ptr<MileageRateViewDelegae> delegate) { delegate_ = std::move(delegate); }
    void setParentVc(std::weak_ptr<ZVParentViewController> parent) { parentVc_ = std::move(parent); }

    void iconBtnTapped(long index);
    void selMileageNameTapped(long index);
    void saveButtonTapped();
    void didSelectMileageNameView(const std::string& purpose) override;

    const std::string& mileageRate_() const { return mileageRate_m; }
    const std::string& mileageName_() const { return mileageName_m; }
    long selectedIndex_() const { return selectedIndex_m; }
    const std::shared_ptr<UIView>& selView_() const { return selView_m; }
    const std::shared_ptr<UIScrollView>& containerView_() const { return containerView_m; }

private:
    void build();
    CGRect cellFrame(long index) const;
    CGRect ringFrame() const;
    void updateLabels();
    void showSelectedType();

    std::string mileageRate_m;
    std::string mileageName_m;
    NSDate startDate_;
    long selectedIndex_m = 0;
    CGFloat cellWidth_ = 0;
    long perRow_ = 2;
    CGFloat margin_ = 0;
    std::shared_ptr<UIScrollView> containerView_m;
    std::shared_ptr<UIView> selView_m;
    std::weak_ptr<ZVParentViewController> parentVc_;
    std::weak_ptr<MileageRateViewDelegae> delegate_;
};
