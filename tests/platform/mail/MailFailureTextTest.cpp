#include "platform/mail/MailFailureText.h"

#include <gtest/gtest.h>

// What the mail program wrote becomes a sentence a person reads; its own
// name and settings never reach the alert.
TEST(MailFailureTextTest, TheProgramsWordsBecomeAPlainSentenceWithOnlyTheServersReply) {
    struct Case {
        const char* name;
        const char* output;
        const char* text;
    };
    const Case cases[] = {
        {"msmtp, relaying denied",
         "msmtp: recipient address accounts@example.com not accepted by the server\n"
         "msmtp: server message: 550 5.7.1 Relaying denied\n"
         "msmtp: could not send mail (account default from /tmp/x/mail-transport/msmtprc)\n",
         "The mail server refused the message. The message was kept in the Outbox.\n\n550 5.7.1 Relaying denied"},
        {"a reply without an enhanced code, busy for now",
         "sendmail: server message: 451 Try again later\n",
         "The mail server refused the message. The message was kept in the Outbox.\n\n451 Try again later"},
        {"no server on the port",
         "msmtp: cannot connect to 127.0.0.1, port 587: Connection refused\n"
         "msmtp: could not send mail (account default from /home/pat/.msmtprc)\n",
         "The mail server could not be reached. The message was kept in the Outbox."},
        {"the program could not be run", "/usr/sbin/sendmail: No such file or directory",
         "The mail server could not be reached. The message was kept in the Outbox."},
        {"nothing said", "", "The mail server could not be reached. The message was kept in the Outbox."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MailFailureText::forProgramOutput(c.output), c.text);
    }
}
