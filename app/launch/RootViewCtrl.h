#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIViewController.h"
#include "store/AppNotifications.h"
#include "store/backup/RootViewRefreshing.h"

class UITabBarController;

// The window's root from the first moment of a launch. It stays empty until
// the sign-in gate lets the user in; then startApp lays the five-slot tab bar
// into it. After a restore or its undo it shows the trip list, tells every
// screen to reload and confirms the outcome a second later.
class RootViewCtrl : public UIViewController, public RootViewRefreshing {
public:
    RootViewCtrl();

    // Builds the main interface; once per launch (a second call would lay a
    // second tab bar over the first).
    void startApp();
    // Runs `action` once the main interface exists: at once when it does, else
    // right after startApp has built it (a first run passes onboarding first).
    void whenStarted(std::function<void()> action);
    void tabBarCreation();
    void forceRefresh(const std::string& refreshType) override;
    void showRestoreAlert(const std::string& title, const std::string& message);

    const std::shared_ptr<UITabBarController>& tabBarController() const { return tabBarController_; }

private:
    std::shared_ptr<UITabBarController> tabBarController_;
    std::vector<std::function<void()>> whenStarted_;
};
