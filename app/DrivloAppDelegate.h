#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UIApplicationDelegate.h"

class AppRootController;
class AppDelegateStore;

// The application's delegate as far as the main job needs it: at launch it
// opens the store, writes every setting's default and shows the root screen;
// an opened backup archive leads to the restore prompt.
class DrivloAppDelegate : public UIApplicationDelegate, public std::enable_shared_from_this<DrivloAppDelegate> {
public:
    bool didFinishLaunchingWithOptions(UIApplication& application, const UserInfo& launchOptions) override;
    bool openURL(UIApplication& application, const std::string& url, const UserInfo& options) override;
    std::shared_ptr<UIWindow> window() const override { return window_; }
    void setWindow(std::shared_ptr<UIWindow> window) override { window_ = std::move(window); }

    const std::shared_ptr<AppDelegateStore>& store() const { return store_; }
    const std::shared_ptr<AppRootController>& rootController() const { return root_; }
    // Whether the last restore the user said yes to went through; nothing
    // before the first.
    std::optional<bool> lastRestoreSucceeded() const { return lastRestoreSucceeded_; }

private:
    // Shows the restore prompt for a backup archive ("*.dlb"); leaves every other URL alone.
    void processURL(const std::string& url);

    std::shared_ptr<UIWindow> window_;
    std::shared_ptr<AppDelegateStore> store_;
    std::shared_ptr<AppRootController> root_;
    std::optional<bool> lastRestoreSucceeded_;
};
