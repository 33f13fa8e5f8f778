#pragma once
#include <memory>

#include "platform/ui/UIView.h"

class UIButton;
class UIControl;

// The overlay asking the user to allow location access in the system
// settings. It shows at once when added (no opening animation); closing
// slides it down and removes it.
class EnableLocationServicesView : public UIView {
    struct Token {};

public:
    // initWithFrame: the backdrop takes `frame` and the dark backdrop colour.
    static std::shared_ptr<EnableLocationServicesView> create(CGRect frame);
    EnableLocationServicesView(Token, CGRect frame);

    // Opens this application's page of the system settings; the overlay stays.
    void gotoSettingsButtonTapped(const std::shared_ptr<UIControl>& sender);
    void closeButtonTapped(const std::shared_ptr<UIControl>& sender);
    void closeView();

    const std::shared_ptr<UIView>& bgView() const { return bgView_; }
    // The interface file's buttons, for the screens' tests.
    std::shared_ptr<UIButton> settingsButton() const { return settingsButton_.lock(); }
    std::shared_ptr<UIButton> closeButton() const { return closeButton_.lock(); }
    void setSettingsButton(std::weak_ptr<UIButton> button) { settingsButton_ = std::move(button); }
    void setCloseButton(std::weak_ptr<UIButton> button) { closeButton_ = std::move(button); }

private:
    void setup(CGRect frame);

    std::shared_ptr<UIView> bgView_;
    std::weak_ptr<UIButton> settingsButton_;
    std::weak_ptr<UIButton> closeButton_;
};
