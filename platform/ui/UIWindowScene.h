#pragma once
#include <memory>

#include "platform/ui/UIGeometry.h"

// The status bar of a scene: a strip across the top of the screen. Its height
// is a device setting (47 points on the default phone; 0 with the bar hidden).
class UIStatusBarManager {
public:
    // Full screen width, at the top.
    CGRect statusBarFrame() const;
    void setStatusBarHeight(CGFloat height) { height_ = height; }

private:
    CGFloat height_ = 47;
};

// The scene of the main screen, which every window of the application shares.
class UIWindowScene {
public:
    UIStatusBarManager& statusBarManager() { return statusBarManager_; }

private:
    UIStatusBarManager statusBarManager_;
};
