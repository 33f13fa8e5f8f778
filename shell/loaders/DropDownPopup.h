#pragma once
#include <memory>
#include <string>

#include "platform/ui/UIView.h"
#include "shell/loaders/ConnectivityRule.h"

class UILabel;

// The red "No Internet" bar: it slides down over the status bar when the
// device has no internet connection (also at creation) and up again when the
// connection is back, or by itself 10 s after it came down. Made once at
// start-up and added to the application window.
class DropDownPopup : public UIView, public ConnectivityFollower {
    struct Token {};

public:
    static constexpr double kAutoHideSeconds = 10;

    // The creator passes the window's width and a height of 30 at 0,0.
    static std::shared_ptr<DropDownPopup> create(CGRect frame);
    DropDownPopup(Token, CGRect frame);

    void popupView();
    void setMessage(const std::string& text);
    void showAnimation();
    void hideAnimation();
    CGFloat popupHt() const { return popupHt_; }
    const std::shared_ptr<UIView>& bar() const { return popupView_; }
    const std::shared_ptr<UILabel>& messageLbl() const { return messageLbl_; }

    // Only the bar takes touches: the clear strip it slides in leaves them to
    // what lies below.
    std::shared_ptr<UIView> hitTest(CGPoint point) override;

protected:
    // Down while offline, up once online.
    void networkChanged() override;

private:
    std::shared_ptr<UIView> popupView_;
    std::shared_ptr<UILabel> messageLbl_;
    CGFloat popupHt_ = 0;
};
