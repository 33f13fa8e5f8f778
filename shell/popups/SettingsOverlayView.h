#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/UIView.h"

class UIButton;
class UIControl;

// A full-window overlay that asks the user to allow something in the system
// settings: its panel comes from an interface file, its "Go to Settings"
// button opens this application's page of the system settings (the overlay
// stays), "Close" slides it down and removes it. It shows at once when added.
class SettingsOverlayView : public UIView {
public:
    void gotoSettingsButtonTapped(const std::shared_ptr<UIControl>& sender);
    void closeButtonTapped(const std::shared_ptr<UIControl>& sender);
    void closeView();

    const std::shared_ptr<UIView>& bgView() const { return bgView_; }
    // The interface file's buttons, for the screens' tests.
    std::shared_ptr<UIButton> settingsButton() const { return settingsButton_.lock(); }
    std::shared_ptr<UIButton> closeButton() const { return closeButton_.lock(); }
    void setSettingsButton(std::weak_ptr<UIButton> button) { settingsButton_ = std::move(button); }
    void setCloseButton(std::weak_ptr<UIButton> button) { closeButton_ = std::move(button); }

protected:
    explicit SettingsOverlayView(CGRect frame) : UIView(frame) {}
    // initWithFrame: loads the interface file (the last object is the backdrop),
    // gives it `frame` and the dark backdrop colour.
    void setup(const std::string& nibName, CGRect frame);

private:
    std::shared_ptr<UIView> bgView_;
    std::weak_ptr<UIButton> settingsButton_;
    std::weak_ptr<UIButton> closeButton_;
};

// What an overlay's interface file shows.
struct SettingsOverlayTexts {
    const char* image;
    const char* title;
    const char* message;
};
// The permission panels' common part: a backdrop over `area` with a centred
// white panel of `panelHeight` holding the artwork, the title and the message.
struct PermissionPanel {
    std::shared_ptr<UIView> backdrop;
    std::shared_ptr<UIView> panel;
    CGFloat margin;
    CGFloat textWidth;
};
PermissionPanel makePermissionPanel(CGRect area, SettingsOverlayTexts texts, CGFloat panelHeight, CGFloat messageHeight);
// The panel's wide button along its bottom in the theme colour, rounded; `action` runs on a tap.
std::shared_ptr<UIButton> addPermissionButton(const PermissionPanel& panel, CGFloat panelHeight, const std::string& title,
                                              std::function<void(const std::shared_ptr<UIControl>&)> action);

// Registers the interface file `nibName` (unless one is registered already):
// a centred white panel with the artwork, title, message and the two buttons.
void registerSettingsOverlayNib(const std::string& nibName, SettingsOverlayTexts texts);
