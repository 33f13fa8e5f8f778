/*
 * Keeps a RecordingRoot as the bottom of the navigation stack and gives the backup screens' tests
 * their shared steps. makeNavigation hands the root to the base fixture and keeps a second owner
 * in root_, so tests can read the refreshes it recorded. openList stores the pushed screen in
 * list_, which tapBack or a row tap can then act on.
 */
#include "tests/store/screens/BackupScreensFixture.h"

#include "store/backup/BackupProcess.h"
#include "store/backup/RestoreController.h"

std::shared_ptr<UINavigationController> BackupScreensTest::makeNavigation() {
    root_ = std::make_shared<RecordingRoot>();
    return root_;
}

void BackupScreensTest::TearDown() {
    list_.reset();
    ScreenTestOn::TearDown();
    // The root is let go last, so the stack stays alive while the base teardown runs.
    root_.reset();
}

void BackupScreensTest::openList() {
    list_ = std::make_shared<BackupRestoreViewCtrl>();
    list_->setTitle("Backup / Restore");
    push(list_);
}

void BackupScreensTest::restoreOverOtherTrips() {
    addTrips("Backup", 2);
    BackupProcess().generateBackup();
    auto archive = keepArchiveAs("trips.dlb");
    // With the store emptied and refilled with "Before1", the names checked at the end can only
    // come from the archive.
    removeAllTrips();
    addTrips("Before", 1);
    ASSERT_EQ(RestoreController().restore(archive)->code_, RestoreErrorCode::AOk);
    ASSERT_EQ(tripNames(), (std::vector<std::string>{"Backup1", "Backup2"}));
}

void BackupScreensTest::tapBack(const std::shared_ptr<UIViewController>& screen) {
    auto item = screen->navigationItem()->leftBarButtonItem();
    ASSERT_NE(item, nullptr);
    auto button = std::dynamic_pointer_cast<UIControl>(item->customView());
    ASSERT_NE(button, nullptr);
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    settle();
}
