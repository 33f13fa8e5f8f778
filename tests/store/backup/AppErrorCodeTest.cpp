/*
 * Covers two helpers of backup and restore. The error table is checked code by code for its log
 * text and its user text, along with what an unlisted code yields. The path helper is checked by
 * turning container folders into file URLs and back, and by feeding it URLs it has to refuse.
 */
#include <gtest/gtest.h>

#include "store/backup/AppErrorCode.h"
#include "store/backup/BackupRestoreConstant.h"
#include "tests/support/TestEnvironment.h"

namespace {
TEST(AppErrorCodeTest, EveryCodeHasItsLogTextAndUserText) {
    struct Case {
        long code;
        const char* message;
        const char* userMessage;
    };
    // The two success codes differ: the backup one has an "Error 1004." prefix in its log text
    // that the user text omits, while the restore one uses the same sentence for both.
    const Case cases[] = {
        {BackupErrorCode::SqliteNotFound, "Error 1001. Missing SQL-Lite file when taking a backup.",
         "Unable to take a backup due to an error 1001. Please try again!"},
        {BackupErrorCode::ZipNotFound, "Error 1002. Missing zip file after a zip is created when taking a backup.",
         "Unable to take a backup due to an error 1002. Please try again!"},
        {BackupErrorCode::InvalidFileSize, "Error 1003. The file size of backup file is invalid.",
         "Unable to take a backup due to an error 1003. Please try again!"},
        {BackupErrorCode::AOk, "Error 1004. Backup sent to email successfully", "Backup sent to email successfully"},
        {RestoreErrorCode::UnzipFileNotFound,
         "Error 1011. File unzip to the folder Application Support/Unzipped/Dorod.sqlite not found.",
         "Unable to restore the file due to an error 1011. Please try again!"},
        {RestoreErrorCode::OrginalNotFound, "Error 1012. Unable to find the original file",
         "Unable to restore the file due to an error 1012. Please try again!"},
        {RestoreErrorCode::AOk, "No Error occurred. The file restored from email is done successfully.",
         "No Error occurred. The file restored from email is done successfully."},
    };
    auto table = AppErrorCode::instance();
    EXPECT_EQ(table, AppErrorCode::instance());
    // The table must hold exactly the codes listed here, so adding a code without a row in this
    // test fails.
    EXPECT_EQ(table->errorDict_.size(), std::size(cases));
    for (const auto& c : cases) {
        auto error = table->getError(c.code);
        EXPECT_EQ(error->code_, c.code);
        // Stops the test on a missing message, since the next lines dereference it.
        ASSERT_NE(error->appErrMessage_, nullptr) << c.code;
        EXPECT_EQ(error->appErrMessage_->message_, c.message);
        EXPECT_EQ(error->appErrMessage_->userMessage_, c.userMessage);
    }
    // An unlisted code still yields an error object, only without a message, so callers have to
    // check appErrMessage_ before reading it.
    EXPECT_EQ(table->getError(1005)->appErrMessage_, nullptr);
    EXPECT_NE(table->getError(1001), table->getError(1001)) << "a new error each time";
}

TEST_F(DrivloTest, FileUrlsOfTheContainerFoldersLeadBackToTheirPaths) {
    auto support = BackupRestoreConstant::getApplicationSupportPath();
    EXPECT_EQ(support, (home() / "Library" / "Application Support").string());
    auto url = BackupRestoreConstant::getApplicationSupportURL();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(url.rfind("file://", 0), 0u);
    // The space in the folder name has to be escaped in the URL and restored on the way back.
    EXPECT_NE(url.find("Application%20Support"), std::string::npos) << url;
    EXPECT_EQ(BackupRestoreConstant::pathFromFileURL(url), support);
    EXPECT_EQ(BackupRestoreConstant::pathFromFileURL(BackupRestoreConstant::getDocumentURL()),
              BackupRestoreConstant::getDocumentPath());

    // "localhost" counts as this machine, and the escapes are decoded as UTF-8 bytes: C3 BC is
    // "ü".
    EXPECT_EQ(BackupRestoreConstant::pathFromFileURL("file://localhost/a/b%C3%BC.dlb"), "/a/bü.dlb");
    // An absolute path without a scheme is passed through unchanged.
    EXPECT_EQ(BackupRestoreConstant::pathFromFileURL("/plain/path.dlb"), "/plain/path.dlb");
    // Refused are another scheme, another host, a cut-off or non-hex escape, an encoded NUL, which
    // would end a C string early, and anything that is not an absolute path.
    for (auto bad : {"https://example.com/x.dlb", "file://host/x.dlb", "file:///x%2", "file:///x%zz", "file:///a%00b",
                     "", "x.dlb"})
        EXPECT_EQ(BackupRestoreConstant::pathFromFileURL(bad), "") << bad;
}
}  // namespace
