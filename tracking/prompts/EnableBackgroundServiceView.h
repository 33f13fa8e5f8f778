#pragma once
#include <memory>

#include "shell/popups/SettingsOverlayView.h"

// The overlay shown while background app refresh is off: automatic detection
// needs it, so it sends the user to the application's page of the system settings.
class EnableBackgroundServiceView : public SettingsOverlayView {
    struct Token {};

public:
    static std::shared_ptr<EnableBackgroundServiceView> create(CGRect frame);
    EnableBackgroundServiceView(Token, CGRect frame) : SettingsOverlayView(frame) {}
};
