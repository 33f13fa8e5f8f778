#pragma once
#include "platform/ui/UIGeometry.h"

// The device's one screen. Headless, so its size is a setting: a phone of
// 390 x 844 points at scale 3 unless a test or the demo picks another device.
class UIScreen {
public:
    static UIScreen& mainScreen();

    CGRect bounds() const { return bounds_; }
    CGFloat scale() const { return scale_; }

    // Device settings (tests, demo); bounds keep their origin at 0, 0.
    void setBounds(CGRect bounds) { bounds_ = bounds; }
    void setScale(CGFloat scale) { scale_ = scale; }
    // Back to the default phone.
    void reset();

private:
    CGRect bounds_ = CGRectMake(0, 0, 390, 844);
    CGFloat scale_ = 3;
};
