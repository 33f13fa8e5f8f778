/*
 * Sends one mail whose attachment is named by path and one with the same bytes in memory, parses
 * both back and compares them, then checks that a missing file leaves nothing in the outbox
 * folder. backupMail() supplies what the messages share, so only the attachment differs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/mail/MailOutbox.h"
#include "tests/platform/mail/ParsedMail.h"
#include "tests/support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {
// Some megabytes of every byte value, so the encoding runs over many pieces.
Bytes largeContent() {
    // 3 * 1024 * 1024 divides by 3 and 17 leaves 2 over, so the base64 text has to end in a padded
    // group.
    Bytes data(3 * 1024 * 1024 + 17);
    // The i / 7 term breaks the 256-byte period of i * 131: byte 0 is 0 but byte 256 is 36, so
    // neighbouring blocks of 256 bytes differ.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>((i * 131 + i / 7) & 0xff);
    return data;
}

MailMessage backupMail() {
    MailMessage message;
    message.subject = "Drivlo Backup - 15-Mar-2024";
    message.body = "See attached.";
    return message;
}
}  // namespace

// An attachment taken from a file arrives with exactly the bytes an attachment
// held in memory would carry.
TEST_F(DrivloTest, AnAttachmentFromAFileIsSentWithTheFilesBytes) {
    const auto data = largeContent();
    const auto file = home() / "Drivlo.dlb";
    // The unnamed stream closes at the end of this statement, so the file is complete on disk
    // before deliver() reads it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));

    auto fromFile = backupMail();
    fromFile.attachments.push_back({{}, "application/drivlotrackerbackup", "Drivlo Backup.dlb", file});
    auto fromBytes = backupMail();
    fromBytes.attachments.push_back({data, "application/drivlotrackerbackup", "Drivlo Backup.dlb"});
    fs::path first, second;
    ASSERT_EQ(MailOutbox::deliver(fromFile, &first), std::nullopt);
    ASSERT_EQ(MailOutbox::deliver(fromBytes, &second), std::nullopt);

    auto a = ParsedMail::read(first), b = ParsedMail::read(second);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->attachments.size(), 1u);
    EXPECT_EQ(a->attachments[0].transferEncoding, "base64");
    EXPECT_TRUE(a->attachments[0].content == data) << "the file's bytes, all of them";
    EXPECT_EQ(a->attachments[0].fileName, b->attachments[0].fileName);
    EXPECT_TRUE(a->attachments[0].content == b->attachments[0].content);
}

TEST_F(DrivloTest, AnAttachmentWhoseFileIsGoneSendsNothing) {
    auto mail = backupMail();
    mail.attachments.push_back({{}, "application/zip", "gone.zip", home() / "gone.zip"});
    auto failure = MailOutbox::deliver(mail);
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("gone.zip"), std::string::npos) << *failure;
    EXPECT_TRUE(MailOutbox::messages().empty());
    // Walking the folder itself also finds a partly written file under a name that messages()
    // would not list.
    for (const auto& entry : fs::directory_iterator(MailOutbox::directory()))
        ADD_FAILURE() << "left behind: " << entry.path();
}
