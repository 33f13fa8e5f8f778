/*
 * Drives the backup and restore list with taps and checks its rows, the screens they open and the
 * back button of each screen. The undo section depends on a store file that a restore leaves
 * behind, and the list looks again when it is shown. The test therefore changes the files while
 * another screen is on top and then goes back. After a push, settle has to run before the top
 * screen is looked at.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/UITouchDriver.h"
#include "shell/controls/ZVBackButton.h"
#include "store/screens/EmailBackupViewCtrl.h"
#include "store/screens/UndoRestoreViewCtrl.h"
#include "tests/store/screens/BackupScreensFixture.h"

namespace {
using BackupRestoreListTest = BackupScreensTest;

// Reads the first row of a section. A missing cell gives a text of its own, so the comparison
// fails readably instead of following a null pointer.
std::string rowText(const std::shared_ptr<UITableView>& table, long section) {
    auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, section));
    return cell ? cell->textLabel()->text() : "<no cell>";
}

TEST_F(BackupRestoreListTest, TheUndoRowIsListedOnlyWhileARestoreCanBeUndone) {
    openList();
    // Kept across the pushes below, since the same list and table come back to the top after each
    // pop.
    auto table = list_->tableView;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(rowText(table, 0), "Email Backup");
    EXPECT_EQ(list_->titleForHeaderInSection(table, 0), "");

    // The backup screen is on top while a restore happens; coming back shows the undo.
    ASSERT_TRUE(UITouchDriver::tapRow(table, NSIndexPath::indexPathForRow(0, 0)));
    settle();
    auto email = std::dynamic_pointer_cast<EmailBackupViewCtrl>(top());
    ASSERT_NE(email, nullptr);
    EXPECT_EQ(email->title(), "Email Backup");
    restoreOverOtherTrips();
    tapBack(email);
    ASSERT_EQ(top(), list_);
    EXPECT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(list_->titleForHeaderInSection(table, 1), "UNDO RESTORE");
    EXPECT_EQ(rowText(table, 1), "Undo Last Restore");
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt) << "the tapped row was deselected";
    screen::render("with-undo");

    ASSERT_TRUE(UITouchDriver::tapRow(table, NSIndexPath::indexPathForRow(0, 1)));
    settle();
    auto undo = std::dynamic_pointer_cast<UndoRestoreViewCtrl>(top());
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->title(), "Undo Last Restore");

    // The restore's original store goes away behind the list's back: the row goes on the next showing.
    std::filesystem::remove(live("Dorod.sqlite.org"));
    tapBack(undo);
    EXPECT_EQ(table->numberOfSections(), 1);
}

TEST_F(BackupRestoreListTest, EveryScreenHasABackButtonThatPopsIt) {
    // Made directly and pushed without going through the list, so each screen has to bring its own
    // back button.
    const std::shared_ptr<UIViewController> screens[] = {std::make_shared<BackupRestoreViewCtrl>(),
                                                         std::make_shared<EmailBackupViewCtrl>(),
                                                         std::make_shared<UndoRestoreViewCtrl>()};
    for (const auto& screen : screens) {
        root_->pushViewController(screen, true);
        settle();
        auto item = screen->navigationItem()->leftBarButtonItem();
        ASSERT_NE(item, nullptr);
        auto back = std::dynamic_pointer_cast<ZVBackButton>(item->customView());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->backBtnLbl()->text(), "Back");
        // The width is fixed, while the height follows the navigation bar.
        EXPECT_EQ(back->frame().size, CGSizeMake(80, root_->navigationBar()->frame().size.height));
        tapBack(screen);
        // One controller left means that just the pushed screen was popped, and the next round
        // starts from the root alone.
        EXPECT_EQ(root_->viewControllers().size(), 1u);
    }
}
}  // namespace
