#pragma once
#include <memory>

#include "platform/ui/UIGeometry.h"
#include "platform/ui/UIWindowScene.h"

using UIWindowLevel = CGFloat;
inline constexpr UIWindowLevel UIWindowLevelNormal = 0;
inline constexpr UIWindowLevel UIWindowLevelStatusBar = 1000;
inline constexpr UIWindowLevel UIWindowLevelAlert = 2000;

// A window on the main screen. The application lists its windows but does not
// keep them alive: a window lasts as long as someone holds it, as on the device.
class UIWindow {
    struct Token {};

public:
    // Makes a window in the main screen's scene and registers it with the application.
    static std::shared_ptr<UIWindow> create(CGRect frame);
    UIWindow(Token, CGRect frame, std::shared_ptr<UIWindowScene> scene);

    CGRect frame() const { return frame_; }
    void setFrame(CGRect frame) { frame_ = frame; }

    UIWindowLevel windowLevel() const { return windowLevel_; }
    void setWindowLevel(UIWindowLevel level) { windowLevel_ = level; }

    bool isKeyWindow() const { return key_; }
    // Becomes the application's key window; the previous key window resigns.
    void makeKeyAndVisible();

    std::shared_ptr<UIWindowScene> windowScene() const { return scene_; }

private:
    CGRect frame_;
    UIWindowLevel windowLevel_ = UIWindowLevelNormal;
    bool key_ = false;
    std::shared_ptr<UIWindowScene> scene_;
};
