#include "platform/mail/MailFailureText.h"

#include <gtest/gtest.h>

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

TEST(MailFailureTextTest, TheWaitingLineNamesAFewSubjectsAndCountsTheRest) {
    EXPECT_EQ(MailFailureText::waiting({}), "");
    EXPECT_EQ(MailFailureText::waiting({"Report", ""}), "Waiting in the Outbox: \"Report\", \"(no subject)\".");
    EXPECT_EQ(MailFailureText::waiting({"A", "B", "C", "D", "E"}),
              "Waiting in the Outbox: \"A\", \"B\", \"C\" and 2 more.");
}
