#pragma once
#include <memory>

class AppRootController;
class UITabBarController;

// The screens the application has so far, as the user finds them: the tab bar
// with the settings tab open on the backup list. The trip tabs are blank.
namespace AppScreens {
// Puts the tab bar into `root`'s view, filling it; returns it.
std::shared_ptr<UITabBarController> install(const std::shared_ptr<AppRootController>& root);
}  // namespace AppScreens
