#pragma once
#include <memory>

#include "platform/ui/UIViewController.h"

class UILabel;
class UISwitch;
class UIView;

// The "Capture Short Trips" setting: a card with the switch and what it does.
class CaptureShortTripsViewCtrl : public UIViewController {
public:
    void loadView() override;
    void viewDidLoad() override;

    // Stores the switch's state and has the tracking thresholds follow at once.
    void shortTripValueChanged(const std::shared_ptr<UISwitch>& sender);
    void backBtnTapped();

    // From the interface file.
    std::weak_ptr<UIView> containerView_;
    std::weak_ptr<UISwitch> shortTripSwitch_;
    std::weak_ptr<UILabel> descLbl_;
};
