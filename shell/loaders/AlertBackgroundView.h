#pragma once
#include <memory>
#include <string>

#include "platform/ui/UIView.h"
#include "shell/loaders/ConnectivityRule.h"

class UIButton;
class UILabel;

class AlertBackgroundViewDelegate {
public:
    virtual ~AlertBackgroundViewDelegate() = default;
    virtual void didCloseAlertBackgroundView() = 0;
};

// An offline notice over its frame with a message and a close button: it
// fades in while the device has no internet connection and out when it is back.
class AlertBackgroundView : public UIView, public ConnectivityFollower {
    struct Token {};

public:
    static std::shared_ptr<AlertBackgroundView> create(CGRect frame);
    AlertBackgroundView(Token, CGRect frame);

    void setupView();
    void showAnimation();
    void hideAnimation();
    void setMessage(const std::string& text);
    void closeBtnTapped();
    std::shared_ptr<AlertBackgroundViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate_(std::weak_ptr<AlertBackgroundViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<UIView>& bgView() const { return bgView_; }
    std::shared_ptr<UILabel> messageLbl() const { return messageLbl_.lock(); }
    std::shared_ptr<UIButton> closeButton() const { return closeButton_.lock(); }
    void setMessageLbl(std::weak_ptr<UILabel> label) { messageLbl_ = std::move(label); }
    void setCloseButton(std::weak_ptr<UIButton> button) { closeButton_ = std::move(button); }

protected:
    // Shown while offline, faded out once online.
    void networkChanged() override;

private:
    void fadeTo(double alpha);

    std::shared_ptr<UIView> bgView_;
    std::weak_ptr<UILabel> messageLbl_;
    std::weak_ptr<UIButton> closeButton_;
    std::weak_ptr<AlertBackgroundViewDelegate> delegate_;
};
