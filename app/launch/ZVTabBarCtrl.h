#pragma once
#include <memory>

class UITabBarController;

// Builds the main interface's tab bar controller: "Trip", "All Trips", a
// disabled centre slot under the trip screen's add button, "Reports" and
// "Settings". Holds nothing.
class ZVTabBarCtrl {
public:
    static std::shared_ptr<UITabBarController> setTabBarCreation();
};
