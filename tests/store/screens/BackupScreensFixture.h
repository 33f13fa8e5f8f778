#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "store/backup/RootViewRefreshing.h"
#include "store/screens/BackupRestoreViewCtrl.h"
#include "tests/store/backup/BackupFixture.h"
#include "tests/support/ScreenKit.h"

// The application's root as the screens see it: the settings stack, which
// also hears the refresh a restore or an undo asks for.
class RecordingRoot : public UINavigationController, public RootViewRefreshing {
public:
    std::vector<std::string> refreshes;
    void forceRefresh(const std::string& refreshType) override { refreshes.push_back(refreshType); }
};

// The settings stack in the application's window, over a store with trips.
class BackupScreensTest : public ScreenTestOn<BackupTest> {
protected:
    std::shared_ptr<UINavigationController> makeNavigation() override;
    void TearDown() override;

    // Pushes the list as the settings screen does and lets the push finish.
    void openList();
    // Trips "Backup1", "Backup2" in an archive restored over the trip "Before1":
    // afterwards the restore can be undone.
    void restoreOverOtherTrips();
    static void settle() { screen::settle(); }

    static std::shared_ptr<UIButton> findButton(const std::shared_ptr<UIView>& view, const std::string& title) {
        return screen::button(view, title);
    }
    // The popups of class T lying in the window.
    template <class T>
    std::vector<std::shared_ptr<T>> popups() const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& view : window()->subviews())
            if (auto popup = std::dynamic_pointer_cast<T>(view)) found.push_back(popup);
        return found;
    }
    // Taps the screen's "Back" bar button.
    static void tapBack(const std::shared_ptr<UIViewController>& screen);

    std::shared_ptr<RecordingRoot> root_;
    std::shared_ptr<BackupRestoreViewCtrl> list_;
};
