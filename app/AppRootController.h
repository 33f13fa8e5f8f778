#pragma once
#include <string>

#include "platform/ui/UIViewController.h"
#include "store/backup/RootViewRefreshing.h"

// Posted after a restore or its undo: every screen reloads from the swapped store.
inline const std::string kAppRefreshNotification = "kAppRefreshNotification";

// The root screen until the tab screens exist: after a restore or its undo it
// tells the screens to reload and confirms the outcome to the user a second
// later, as the tab controller will.
class AppRootController : public UIViewController, public RootViewRefreshing {
public:
    void forceRefresh(const std::string& refreshType) override;
};
