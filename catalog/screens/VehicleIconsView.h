#pragma once
#include <memory>

#include "platform/ui/UIView.h"

class UIScrollView;

class VehicleIconViewDelegate {
public:
    virtual ~VehicleIconViewDelegate() = default;
    virtual void didVehicleIconSelected(int index) = 0;
    virtual void didVehicleViewCancel() = 0;
};

// The "Select Vehicle" card of the six vehicle types, slid in over the
// vehicle editor's card; Done reports the framed type.
class VehicleIconsView : public UIView {
public:
    // initWithFrame:withIndex: (create() also builds it and slides it in).
    VehicleIconsView(CGRect frame, int index);
    static std::shared_ptr<VehicleIconsView> create(CGRect frame, int index);

    void setDelegate(std::weak_ptr<VehicleIconViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void vehicleIconTapped(long tag);
    void saveButtonTapped();

    int selectedIndex_() const { return selectedIndex_m; }
    const std::shared_ptr<UIView>& card() const { return card_; }
    const std::shared_ptr<UIView>& selectionFrame() const { return selection_; }

private:
    void build();
    CGPoint centreOf(long tag) const;

    int selectedIndex_m;
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<UIView> card_;
    std::shared_ptr<UIView> grid_;
    std::shared_ptr<UIView> selection_;
    bool done_ = false;
    std::weak_ptr<VehicleIconViewDelegate> delegate_;
};
