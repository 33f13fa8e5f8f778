#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "store/backup/RootViewRefreshing.h"
#include "store/screens/BackupRestoreViewCtrl.h"
#include "tests/store/screens/ScreenStore.h"

// The application's root as the screens see it: the settings stack, which
// also hears the refresh a restore or an undo asks for.
class RecordingRoot : public UINavigationController, public RootViewRefreshing {
public:
    std::vector<std::string> refreshes;
    void forceRefresh(const std::string& refreshType) override { refreshes.push_back(refreshType); }
};

// The settings stack in the application's window, over a store with trips.
class BackupScreensTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Pushes the list as the settings screen does and lets the push finish.
    void openList();
    // Runs the main loop long enough for pushes, pops and popups to finish.
    static void settle();

    std::shared_ptr<UIViewController> top() const { return root_->topViewController(); }
    // The first button titled `title` under `view`.
    static std::shared_ptr<UIButton> findButton(const std::shared_ptr<UIView>& view, const std::string& title);
    // The popups of class T lying in the window.
    template <class T>
    std::vector<std::shared_ptr<T>> popups() const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& view : window_->subviews())
            if (auto popup = std::dynamic_pointer_cast<T>(view)) found.push_back(popup);
        return found;
    }
    // Taps the screen's "Back" bar button.
    static void tapBack(const std::shared_ptr<UIViewController>& screen);

    struct WindowDelegate : UIApplicationDelegate {
        std::shared_ptr<UIWindow> window_;
        std::shared_ptr<UIWindow> window() const override { return window_; }
    };
    std::unique_ptr<ScreenStore> store_;
    std::shared_ptr<UIWindow> window_;
    std::shared_ptr<RecordingRoot> root_;
    std::shared_ptr<BackupRestoreViewCtrl> list_;
};
