#pragma once
#include <memory>
#include <vector>

#include "platform/ui/UIWindow.h"
#include "platform/ui/UIWindowScene.h"

// The running application: its windows and the scene they share.
class UIApplication {
public:
    static UIApplication& sharedApplication();
    // Forgets every window, starts a fresh scene and puts the main screen back
    // to the default phone, so a test starts with no UI at all.
    static void resetSharedApplication();

    // The windows still alive, in the order they were made.
    std::vector<std::shared_ptr<UIWindow>> windows() const;
    // The first window that is key; nullptr while none is (early in launch).
    std::shared_ptr<UIWindow> keyWindow() const;

    std::shared_ptr<UIWindowScene> mainScene() const { return mainScene_; }

private:
    friend class UIWindow;
    void registerWindow(const std::shared_ptr<UIWindow>& window);

    std::vector<std::weak_ptr<UIWindow>> windows_;
    std::shared_ptr<UIWindowScene> mainScene_ = std::make_shared<UIWindowScene>();
};
