#pragma once
#include <memory>

#include "shell/popups/SettingsOverlayView.h"

// The overlay asking the user to allow location access "Always" in the system settings.
class EnableLocationServicesView : public SettingsOverlayView {
    struct Token {};

public:
    // initWithFrame: the backdrop takes `frame` and the dark backdrop colour.
    static std::shared_ptr<EnableLocationServicesView> create(CGRect frame);
    EnableLocationServicesView(Token, CGRect frame) : SettingsOverlayView(frame) {}
};
