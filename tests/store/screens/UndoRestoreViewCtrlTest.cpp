/*
 * Follows an undo from the warning to its outcome: refused, carried out, or failed because the
 * set-aside files are gone. SetUp first makes a restore that can be undone, then reaches the
 * screen through the list's own row. undoAnswering taps the button and answers the warning, after
 * which each test compares the trips, the files ending in ".org", the navigation stack and the
 * refreshes recorded by root_.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/UILabel.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UITouchDriver.h"
#include "shell/popups/ZVAlertView.h"
#include "shell/popups/ZVCustomAlertView.h"
#include "store/screens/UndoRestoreViewCtrl.h"
#include "tests/store/screens/BackupScreensFixture.h"

namespace fs = std::filesystem;

namespace {
const char* const kWarning =
    "Do you want to undo the previously restored trips? This will delete the currently restored data in the App and "
    "replace it with the original data, that was present before the Restore was done.";

class UndoRestoreViewCtrlTest : public BackupScreensTest {
protected:
    void SetUp() override {
        BackupScreensTest::SetUp();
        // The restore comes before the list is opened, so there is already something to undo when
        // the row is tapped.
        restoreOverOtherTrips();
        openList();
        // Row 0 of section 1, the second section.
        ASSERT_TRUE(UITouchDriver::tapRow(list_->tableView, NSIndexPath::indexPathForRow(0, 1)));
        settle();
        screen_ = std::dynamic_pointer_cast<UndoRestoreViewCtrl>(top());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // screen_ without checking it.
        ASSERT_NE(screen_, nullptr);
    }
    void TearDown() override {
        screen_.reset();
        BackupScreensTest::TearDown();
    }
    // Taps the undo button and answers the warning with the button titled `answer`.
    void undoAnswering(const std::string& answer) {
        auto button = findButton(screen_->view(), "Undo Restore");
        ASSERT_NE(button, nullptr);
        ASSERT_NE(UITouchDriver::tapView(button), nullptr);
        settle();
        auto warnings = popups<ZVCustomAlertView>();
        ASSERT_EQ(warnings.size(), 1u);
        auto warning = warnings[0];
        EXPECT_EQ(warning->titleLabel()->text(), "Warning !");
        EXPECT_EQ(warning->messageLabel()->text(), kWarning);
        // Any answer but "Yes" picks the cancel button. The title check below then catches a wrong
        // word: "Maybe" would fail against a button titled "No".
        auto choice = answer == "Yes" ? warning->defaultButton() : warning->cancelButton();
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->titleForState(UIControlStateNormal), answer);
        ASSERT_NE(UITouchDriver::tapView(choice), nullptr);
        settle();
        EXPECT_TRUE(popups<ZVCustomAlertView>().empty()) << "the warning closes after either answer";
    }

    std::shared_ptr<UndoRestoreViewCtrl> screen_;
};

TEST_F(UndoRestoreViewCtrlTest, AnsweringNoChangesNothing) {
    undoAnswering("No");
    EXPECT_EQ(tripNames(), (std::vector<std::string>{"Backup1", "Backup2"}));
    // The earlier store is still set aside under this name, so the undo stays possible after a
    // "No".
    EXPECT_TRUE(fs::exists(live("Dorod.sqlite.org")));
    EXPECT_EQ(top(), screen_);
    EXPECT_TRUE(root_->refreshes.empty());
    EXPECT_TRUE(popups<ZVAlertView>().empty());
}

TEST_F(UndoRestoreViewCtrlTest, AnsweringYesPutsTheEarlierTripsBackAndReturnsToTheSettings) {
    undoAnswering("Yes");
    EXPECT_EQ(tripNames(), (std::vector<std::string>{"Before1"}));
    EXPECT_FALSE(fs::exists(live("Dorod.sqlite.org")));
    // Only the settings root is left: the undo screen and the list beneath it have both been
    // popped.
    EXPECT_EQ(root_->viewControllers().size(), 1u);
    // Exactly one refresh is asked for; a second would make the recorded list longer and fail
    // here.
    EXPECT_EQ(root_->refreshes, (std::vector<std::string>{"kUndoRestoreType"}));
    EXPECT_TRUE(popups<ZVAlertView>().empty());
}

TEST_F(UndoRestoreViewCtrlTest, AnUndoWhoseOriginalsVanishedFailsOnThisScreen) {
    // The database and its two SQLite companion files are removed once the screen is already open,
    // so the failure comes from the undo itself and not from reaching the screen.
    for (const char* name : {"Dorod.sqlite.org", "Dorod.sqlite-wal.org", "Dorod.sqlite-shm.org"})
        fs::remove(live(name));
    undoAnswering("Yes");

    auto failures = popups<ZVAlertView>();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0]->alertLabel()->text(), "Undo Restore Fail");
    EXPECT_EQ(failures[0]->messageLabel()->text(),
              "Unable to restore the file due to an error 1012. Please try again!");
    EXPECT_FALSE(failures[0]->singleButton()->isHidden());
    EXPECT_EQ(failures[0]->singleButton()->titleForState(UIControlStateNormal), "Ok");

    EXPECT_EQ(top(), screen_);
    EXPECT_TRUE(root_->refreshes.empty());
    // A failed undo must leave the store as it was, so the restored trips are still there.
    EXPECT_EQ(tripNames(), (std::vector<std::string>{"Backup1", "Backup2"}));

    // The failure popup stays until its button is tapped, and the tap must remove it from the
    // window.
    ASSERT_NE(UITouchDriver::tapView(failures[0]->singleButton()), nullptr);
    settle();
    EXPECT_TRUE(popups<ZVAlertView>().empty());
}
}  // namespace
