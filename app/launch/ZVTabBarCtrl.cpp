/*
 * Builds the tab bar controller from a fixed table of five slots. For each slot it makes the
 * content screen, sets up that screen's tab bar item and, where the table asks for it, wraps the
 * screen in a navigation stack that shares the item. The caller receives the finished controller
 * and owns it.
 */
#include "app/launch/ZVTabBarCtrl.h"

#include <string>
#include <vector>

#include "app/launch/AppScreens.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITabBarItem.h"
#include "shell/controls/TemplateImage.h"
#include "store/AppConstants.h"

namespace {
struct Tab {
    const char* title;
    const char* image;
    std::shared_ptr<UIViewController> (*make)();
    // True when the screen must be wrapped in a navigation stack; false for the centre slot, whose
    // content is already one.
    bool ownNavigation;
};

std::shared_ptr<UIViewController> emptyNavigation() { return std::make_shared<UINavigationController>(); }

// The item goes on the content controller; the selected image is drawn as a
// template in the bar's tint, the normal one in its own colours.
void setItem(UIViewController& content, const Tab& tab) {
    auto item = content.tabBarItem();
    item->setTitle(tab.title);
    // An empty image name marks the centre slot: it is disabled and left before any file name is
    // built. Otherwise "history" gives "history.png" and, when selected, "history_mo.png".
    if (!*tab.image) {
        item->setEnabled(false);
        return;
    }
    item->setImage(UIImage::imageNamed(std::string(tab.image) + ".png"));
    item->setSelectedImage(
        templateImageWithColor(UIImage::imageNamed(std::string(tab.image) + "_mo.png"), AppConstants::app_theme_color()));
}
}  // namespace

std::shared_ptr<UITabBarController> ZVTabBarCtrl::setTabBarCreation() {
    // The order here is the order in the bar, and RootViewCtrl selects "All Trips" by its index,
    // 1.
    const Tab tabs[] = {
        {"Trip", "tripIcon", AppScreens::makeTripScreen, true},
        {"All Trips", "history", AppScreens::makeHistoryScreen, true},
        {"", "", emptyNavigation, false},
        {"Reports", "report", AppScreens::makeReportsScreen, true},
        {"Settings", "settings", AppScreens::makeSettingsScreen, true},
    };
    std::vector<std::shared_ptr<UIViewController>> slots;
    for (const Tab& tab : tabs) {
        auto content = tab.make();
        setItem(*content, tab);
        if (tab.ownNavigation) {
            auto navigation = std::make_shared<UINavigationController>();
            navigation->setViewControllers({content}, false);
            // The bar shows the items of its direct children, here the navigation stacks, so the
            // content's item is passed up to the stack.
            navigation->setTabBarItem(content->tabBarItem());
            slots.push_back(navigation);
        } else {
            slots.push_back(content);
        }
    }
    auto controller = std::make_shared<UITabBarController>();
    controller->setViewControllers(slots);
    controller->tabBar()->setTintColor(AppConstants::app_theme_color());
    controller->tabBar()->setBarTintColor(UIColor::whiteColor());
    return controller;
}
