#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/NSParagraphStyle.h"
#include "platform/ui/UIAlertAction.h"
#include "platform/ui/UIViewController.h"

class UIWindow;

enum UIAlertControllerStyle {
    UIAlertControllerStyleActionSheet = 0,
    UIAlertControllerStyleAlert = 1,
};

// The system's alert or action sheet: a title, a message and buttons. Presented
// like any controller, over its presenter (which stays on screen), its view
// an AlertSheetView of what it holds when presented; a tap on a button (or
// UITouchDriver::tapAlertAction) dismisses it, then runs the button's handler.
// On a keyboard, Escape is its cancel button and Return its preferred one.
class UIAlertController : public UIViewController {
public:
    UIAlertController(std::string title, std::string message, UIAlertControllerStyle style);
    static std::shared_ptr<UIAlertController> alertControllerWithTitle(std::string title, std::string message,
                                                                       UIAlertControllerStyle preferredStyle);

    const std::string& message() const { return message_; }
    void setMessage(std::string message) { message_ = std::move(message); }
    UIAlertControllerStyle preferredStyle() const { return style_; }
    // How the message's lines are aligned: centred, as the system's alerts
    // are, unless set (steps read better left-aligned).
    NSTextAlignment messageAlignment() const { return messageAlignment_; }
    void setMessageAlignment(NSTextAlignment alignment) { messageAlignment_ = alignment; }
    // In the order added; a null action is ignored.
    void addAction(const std::shared_ptr<UIAlertAction>& action);
    const std::vector<std::shared_ptr<UIAlertAction>>& actions() const { return actions_; }
    std::shared_ptr<UIAlertAction> preferredAction() const { return preferredAction_; }
    void setPreferredAction(std::shared_ptr<UIAlertAction> action) { preferredAction_ = std::move(action); }

    // A window made just to show this alert above everything else. The alert keeps
    // it until the alert has disappeared; then the window is hidden and let go,
    // so it goes away with the alert.
    std::shared_ptr<UIWindow> alertWindow() const { return alertWindow_; }
    void setAlertWindow(std::shared_ptr<UIWindow> window) { alertWindow_ = std::move(window); }

    // What a tap on the action's button does: the alert is dismissed, then the
    // handler runs. Nothing for a disabled action.
    void performAction(const std::shared_ptr<UIAlertAction>& action);

    enum class Key { Escape, Return };
    // The key on the alert in front of everything: Escape runs its cancel
    // action, Return its preferred one (the only action when it has one). False,
    // and nothing happens, when no alert is in front, it has no such action, or
    // the key belongs to a text input being edited.
    static bool pressKey(Key key);
    // The alert that is the front-most screen (see KeyboardFocus), or nullptr.
    static std::shared_ptr<UIAlertController> frontmostAlert();

    void loadView() override;
    void viewDidDisappear(bool animated) override;

private:
    std::string message_;
    UIAlertControllerStyle style_;
    NSTextAlignment messageAlignment_ = NSTextAlignment::Center;
    std::vector<std::shared_ptr<UIAlertAction>> actions_;
    std::shared_ptr<UIAlertAction> preferredAction_;
    std::shared_ptr<UIWindow> alertWindow_;
};
