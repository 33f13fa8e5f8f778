#pragma once
#include <memory>

#include "platform/ui/UIGeometry.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWindowScene.h"

class UIViewController;

using UIWindowLevel = CGFloat;
inline constexpr UIWindowLevel UIWindowLevelNormal = 0;
inline constexpr UIWindowLevel UIWindowLevelStatusBar = 1000;
inline constexpr UIWindowLevel UIWindowLevelAlert = 2000;

// A window on the main screen: the root of a view tree. Its frame is in screen
// coordinates. The application lists its windows but does not keep them alive:
// a window lasts as long as someone holds it, as on the device.
//
// A new window is hidden; makeKeyAndVisible shows it. Windows lie over each
// other by level, then by order of creation (later ones on top).
class UIWindow : public UIView {
    struct Token {};

public:
    // Makes a window in the main screen's scene and registers it with the application.
    static std::shared_ptr<UIWindow> create(CGRect frame);
    UIWindow(Token, CGRect frame, std::shared_ptr<UIWindowScene> scene);

    UIWindowLevel windowLevel() const { return windowLevel_; }
    void setWindowLevel(UIWindowLevel level) { windowLevel_ = level; }

    bool isKeyWindow() const { return key_; }
    // Shows the window and makes it the application's key window; the previous
    // key window resigns.
    void makeKeyAndVisible();
    // Key without changing visibility.
    void makeKeyWindow();
    // Hiding the key window hands key status to the frontmost visible window.
    void setHidden(bool hidden) override;

    // The controller whose view fills the window. Setting it puts the
    // controller's view at the back of the window's subviews (index 0, so views
    // added before stay above it), sized to the window; the previous root's
    // view leaves the window.
    std::shared_ptr<UIViewController> rootViewController() const { return rootViewController_; }
    void setRootViewController(std::shared_ptr<UIViewController> controller);

    std::shared_ptr<UIWindowScene> windowScene() const { return scene_; }

    // Between this window's coordinates and another window's; a null window
    // means screen coordinates.
    CGPoint convertPoint_toWindow(CGPoint point, const std::shared_ptr<UIWindow>& window) const;
    CGPoint convertPoint_fromWindow(CGPoint point, const std::shared_ptr<UIWindow>& window) const;

private:
    UIWindowLevel windowLevel_ = UIWindowLevelNormal;
    bool key_ = false;
    std::shared_ptr<UIWindowScene> scene_;
    std::shared_ptr<UIViewController> rootViewController_;
};
