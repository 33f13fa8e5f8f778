#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIViewController.h"
#include "store/AppNotifications.h"
#include "store/backup/RootViewRefreshing.h"

class UITabBarController;
class ZovSplitViewCtrl;

// The window's root from the first moment of a launch. It stays empty until
// the sign-in gate lets the user in; then startApp lays the main interface
// into it: the five-slot tab bar on a phone, the split view with its side
// menu on a tablet. After a restore or its undo it shows the trip list, tells every
// screen to reload and confirms the outcome a second later.
class RootViewCtrl : public UIViewController, public RootViewRefreshing {
public:
    RootViewCtrl();

    // Builds the main interface; once per launch (a second call would lay a
    // second one over the first).
    void startApp();
    // Runs `action` once the main interface exists: at once when it does, else
    // right after startApp has built it (a first run passes onboarding first).
    void whenStarted(std::function<void()> action);
    void tabBarCreation();
    void splitViewCreation();
    // Whether startApp has built the main interface.
    bool started() const { return tabBarController_ || splitViewCtrl_; }
    void forceRefresh(const std::string& refreshType) override;
    void showRestoreAlert(const std::string& title, const std::string& message);

    // At most one of the two exists: the tab bar on a phone, the split view on a tablet.
    const std::shared_ptr<UITabBarController>& tabBarController() const { return tabBarController_; }
    const std::shared_ptr<ZovSplitViewCtrl>& splitViewCtrl() const { return splitViewCtrl_; }

private:
    std::shared_ptr<UITabBarController> tabBarController_;
    std::shared_ptr<ZovSplitViewCtrl> splitViewCtrl_;
    std::vector<std::function<void()>> whenStarted_;
};
