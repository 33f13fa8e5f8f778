#pragma once
#include <memory>

#include "platform/ui/UIView.h"

class NSLayoutConstraint;
class UILabel;
class UISwitch;

// What the trip screen shows while the store holds no trip: a hint, how to
// add a trip by hand, and the switch for automatic detection, whose panel
// folds away two seconds after detection is on.
class NoTripMainView : public UIView {
    struct Token {};

public:
    static constexpr CGFloat kPanelHeight = 50;
    static constexpr double kHideDelay = 2.0;
    static constexpr double kFoldDuration = 0.5;

    static std::shared_ptr<NoTripMainView> create(CGRect frame);
    NoTripMainView(Token, CGRect frame);

    // The switch follows the setting; the panel shows at once while detection
    // is off and folds 2 s after it is on.
    void checkAutoDetectButton();
    void autoDetectSwitch(const std::shared_ptr<UISwitch>& control);
    void showSwitch();
    void hideSwitch();
    void formatSecondLabel();
    void layoutSubviews() override;

    const std::shared_ptr<UIView>& bgView() const { return bgView_; }
    const std::shared_ptr<UILabel>& noTripsMsgLbl() const { return noTripsMsgLbl_; }
    const std::shared_ptr<UIView>& tripDetectView() const { return tripDetectView_; }
    const std::shared_ptr<NSLayoutConstraint>& tripDetectHeight() const { return tripDetectHeight_; }
    const std::shared_ptr<UISwitch>& autoDetectSwitch_() const { return autoDetect_switch_; }
    const std::shared_ptr<UILabel>& secondLabel() const { return secondLabel_; }

private:
    void build();
    void setPanelHeight(CGFloat height);

    std::shared_ptr<UIView> bgView_;
    std::shared_ptr<UILabel> noTripsMsgLbl_;
    std::shared_ptr<UIView> tripDetectView_;
    std::shared_ptr<NSLayoutConstraint> tripDetectHeight_;
    std::shared_ptr<UISwitch> autoDetect_switch_;
    std::shared_ptr<UILabel> secondLabel_;
    std::shared_ptr<UILabel> switchCaption_;
    // Each state change starts a new turn; a hide planned in an earlier turn
    // must not fold the panel of the new state.
    unsigned switchTurn_ = 0;
};
