/*
 * Builds the tab bar and embeds it in the root controller as a child that fills its view. Only the
 * settings tab has content, a navigation stack holding the backup list; the others get plain view
 * controllers.
 */
#include "app/AppScreens.h"

#include <string>
#include <utility>
#include <vector>

#include "app/AppRootController.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITabBarItem.h"
#include "store/screens/BackupRestoreViewCtrl.h"

namespace AppScreens {
std::shared_ptr<UITabBarController> install(const std::shared_ptr<AppRootController>& root) {
    auto settings = std::make_shared<UINavigationController>();
    auto list = std::make_shared<BackupRestoreViewCtrl>();
    list->setTitle("Backup / Restore");
    settings->setViewControllers({list}, false);

    auto tabs = std::make_shared<UITabBarController>();
    std::vector<std::shared_ptr<UIViewController>> screens;
    // The middle tab is the place of the start button, which is no tab.
    const std::pair<const char*, const char*> kTabs[] = {
        {"Trip", "tripIcon"}, {"All Trips", "history"}, {"", ""}, {"Reports", "report"}, {"Settings", "settings"}};
    // The title picks the content and the image name the icons: "history" loads history.png and,
    // for the selected state, history_mo.png. The empty image name of the middle entry leaves its
    // tab disabled and without an icon.
    for (const auto& [title, image] : kTabs) {
        auto screen = std::string(title) == "Settings" ? std::static_pointer_cast<UIViewController>(settings)
                                                       : std::make_shared<UIViewController>();
        screen->tabBarItem()->setTitle(title);
        if (*image) {
            screen->tabBarItem()->setImage(UIImage::imageNamed(std::string(image) + ".png"));
            screen->tabBarItem()->setSelectedImage(UIImage::imageNamed(std::string(image) + "_mo.png"));
        } else {
            screen->tabBarItem()->setEnabled(false);
        }
        screens.push_back(screen);
    }
    tabs->setViewControllers(screens);
    // Index 4 is Settings, the last of the five entries above; adding or reordering tabs means
    // changing it too.
    tabs->setSelectedIndex(4);

    // UIKit's containment order: the child is added before its view goes in and told of its parent
    // afterwards.
    root->addChildViewController(tabs);
    tabs->view()->setFrame(root->view()->bounds());
    root->view()->addSubview(tabs->view());
    tabs->didMoveToParentViewController(root);
    return tabs;
}
}  // namespace AppScreens
