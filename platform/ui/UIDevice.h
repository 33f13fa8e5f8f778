#pragma once

enum UIUserInterfaceIdiom {
    UIUserInterfaceIdiomPhone = 0,
    UIUserInterfaceIdiomPad = 1,
};

// The device the application runs on. Headless, so its kind is a setting: a
// phone unless the window or a test picks a tablet.
class UIDevice {
public:
    static UIDevice& currentDevice();

    UIUserInterfaceIdiom userInterfaceIdiom() const { return idiom_; }

    // Device setting (the window, tests).
    void setUserInterfaceIdiom(UIUserInterfaceIdiom idiom) { idiom_ = idiom; }
    // Back to the default phone.
    void reset() { *this = UIDevice(); }

private:
    UIUserInterfaceIdiom idiom_ = UIUserInterfaceIdiomPhone;
};
