#pragma once
#include <memory>

class UIView;
class UIWindow;

// Shows a text input's accessory view (the bar the phone shows on top of its
// keyboard) while the input is edited: across the bottom of the main screen,
// in a window of its own over the application's, so it is seen and takes
// taps. The keys come from elsewhere (a real keyboard, or the tests).
class InputAccessoryHost {
public:
    // Shows `accessory` as wide as the screen at its own height; nothing for null.
    void show(const std::shared_ptr<UIView>& accessory);
    void hide();
    const std::shared_ptr<UIWindow>& window() const { return window_; }

private:
    std::shared_ptr<UIWindow> window_;
};
