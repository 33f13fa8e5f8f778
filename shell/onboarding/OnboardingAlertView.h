#pragma once
#include <memory>

#include "platform/ui/UIView.h"

class UIButton;
class UILabel;

// A small message over the window with one OK button: the panel grows into
// place while the backdrop darkens, and OK shrinks it away again.
class OnboardingAlertView : public UIView {
    struct Token {};

public:
    static std::shared_ptr<OnboardingAlertView> create(CGRect frame);
    OnboardingAlertView(Token, CGRect frame) : UIView(frame) {}

    void openInAnimation();
    void closeInAnimation();
    void okButtonTapped();

    std::shared_ptr<UIView> bgView_;
    std::weak_ptr<UIView> popupView_;
    std::weak_ptr<UILabel> messageLabel_;
    std::weak_ptr<UIButton> okButton_;

private:
    void setup();
};
