/*
 * Holds one alert button as an object shared by pointer: title, style and handler are fixed at
 * construction, while the enabled flag can change later. The handler is passed the action itself,
 * so it need not capture its own action, which would tie the two in a cycle of shared pointers.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>

enum UIAlertActionStyle {
    UIAlertActionStyleDefault = 0,
    UIAlertActionStyleCancel = 1,
    UIAlertActionStyleDestructive = 2,
};

// One button of an alert: its title, look and what it does once the alert is gone.
class UIAlertAction {
public:
    using Handler = std::function<void(const std::shared_ptr<UIAlertAction>& action)>;

    UIAlertAction(std::string title, UIAlertActionStyle style, Handler handler)
        : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}
    static std::shared_ptr<UIAlertAction> actionWithTitle(std::string title, UIAlertActionStyle style,
                                                          Handler handler) {
        return std::make_shared<UIAlertAction>(std::move(title), style, std::move(handler));
    }

    const std::string& title() const { return title_; }
    UIAlertActionStyle style() const { return style_; }
    // May be empty.
    const Handler& handler() const { return handler_; }
    bool isEnabled() const { return enabled_; }
    // The alert reads this when it builds its view and again when the action is performed, so
    // disabling an action late still stops a tap.
    void setEnabled(bool enabled) { enabled_ = enabled; }

private:
    std::string title_;
    UIAlertActionStyle style_;
    Handler handler_;
    bool enabled_ = true;
};
