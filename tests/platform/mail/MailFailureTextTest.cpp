#include "platform/mail/MailFailureText.h"

#include <gtest/gtest.h>

#include "platform/foundation/NSDateFormatter.h"

// What the mail program wrote becomes a sentence a person reads: the server's
// reply when there was one, else what kind of failure and the program's own
// reason; its name and settings never reach the alert.
TEST(MailFailureTextTest, TheProgramsWordsBecomeAPlainSentenceWithOnlyTheServersReply) {
    const std::string kept = " The message was kept in the Outbox and is sent again later.";
    struct Case {
        const char* name;
        const char* output;
        std::string text;
    };
    const Case cases[] = {
        {"msmtp, relaying denied",
         "msmtp: recipient address accounts@example.com not accepted by the server\n"
         "msmtp: server message: 550 5.7.1 Relaying denied\n"
         "msmtp: could not send mail (account default from /tmp/x/mail-transport/msmtprc)\n",
         "The mail server refused the message." + kept + "\n\n550 5.7.1 Relaying denied"},
        {"a reply without an enhanced code, busy for now", "sendmail: server message: 451 Try again later\n",
         "The mail server refused the message." + kept + "\n\n451 Try again later"},
        {"no server on the port",
         "msmtp: cannot connect to 127.0.0.1, port 587: Connection refused\n"
         "msmtp: could not send mail (account default from /home/pat/.msmtprc)\n",
         "The mail server could not be reached." + kept},
        {"the program could not be run", "cannot run /usr/sbin/sendmail: No such file or directory",
         "The mail program could not be run." + kept},
        {"no recipients", "msmtp: no recipients found\n",
         "The mail program did not take the message." + kept + "\n\nno recipients found"},
        {"refused without a word", "sendmail exited with status 75",
         "The mail program did not take the message." + kept + "\n\nsendmail exited with status 75"},
        {"nothing said", "", "The mail server could not be reached." + kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MailFailureText::forProgramOutput(c.output), c.text);
    }
}

// A program may write anything, a line of any length: it is read in one pass
// (a search that went deeper with the line's length ended the process), and
// what the person reads stays an alert's few words.
TEST(MailFailureTextTest, ALineOfAnyLengthIsReadInOnePassAndShortened) {
    const std::string kept = " The message was kept in the Outbox and is sent again later.";
    const std::string longWord(100000, 'x');
    struct Case {
        const char* name;
        std::string output;
        std::string text;
    };
    const Case cases[] = {
        {"one long line without a reply", "sendmail: " + longWord + "\n",
         "The mail program did not take the message." + kept + "\n\n" + longWord.substr(0, 157) + "..."},
        {"a reply after a long line", longWord + " 550 5.1.1 User unknown\r\n",
         "The mail server refused the message." + kept + "\n\n550 5.1.1 User unknown"},
        {"a long reply", "msmtp: server message: 554 " + longWord,
         "The mail server refused the message." + kept + "\n\n554 " + longWord.substr(0, 153) + "..."},
        {"digits that are no reply", longWord + " 5500 " + longWord + " x550 y\n",
         "The mail program did not take the message." + kept + "\n\n" + longWord.substr(0, 157) + "..."},
        {"a reply cut where a character would be split", "550 " + std::string(152, 'a') + "\u20ac\u20ac",
         "The mail server refused the message." + kept + "\n\n550 " + std::string(152, 'a') + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MailFailureText::forProgramOutput(c.output), c.text);
    }
}

TEST(MailFailureTextTest, TheWaitingLineNamesAFewSubjectsWithTheirTimesAndCountsTheRest) {
    using Waiting = MailOutbox::Waiting;
    EXPECT_EQ(MailFailureText::waiting({}), "");
    EXPECT_EQ(MailFailureText::waiting({{"Report", {}}, {"", {}}}),
              "Waiting in the Outbox: \"Report\", \"(no subject)\".");
    EXPECT_EQ(MailFailureText::waiting({{"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}, {"E", {}}}),
              "Waiting in the Outbox: \"A\", \"B\", \"C\" and 2 more.");
    // Two backups of one day have one subject: their times tell them apart.
    NSDateFormatter format;
    format.dateFormat = "yyyy-MM-dd HH:mm:ss";
    const auto first = format.dateFromString("2026-12-14 09:12:05"), second = format.dateFromString("2026-12-14 17:40:59");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(MailFailureText::waiting({Waiting{"Drivlo Backup - 14-Dec-2026", first},
                                        Waiting{"Drivlo Backup - 14-Dec-2026", second}}),
              "Waiting in the Outbox: \"Drivlo Backup - 14-Dec-2026\" (14 Dec 2026 09:12:05), "
              "\"Drivlo Backup - 14-Dec-2026\" (14 Dec 2026 17:40:59).");
}
