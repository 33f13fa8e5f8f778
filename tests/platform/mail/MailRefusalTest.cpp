#include <gtest/gtest.h>

#include <string>

#include "platform/mail/MailRefusal.h"

namespace {
// Refused for good only by the server's permanent reply or by the statuses a
// message itself causes; what the machine or the network causes passes.
TEST(MailRefusalTest, OnlyAPermanentReplyOrAMessagesOwnStatusRefusesForGood) {
    struct Case {
        const char* name;
        std::string output;
        int status;
        bool forGood;
        std::string reply;
    };
    const Case cases[] = {
        {"msmtp quotes a 550", "msmtp: recipient address x@y.z not accepted by the server\nmsmtp: server message: "
                               "550 5.1.1 User unknown\nmsmtp: could not send mail (account default from rc)\n",
         65, true, "550 5.1.1 User unknown"},
        {"a 5xx whatever the status", "sendmail: 554-5.7.1 Message rejected\r\n", 1, true, "554-5.7.1 Message rejected"},
        {"a 451 for now, though the status says data", "msmtp: server message: 451 4.2.1 Mailbox busy\n", 65, false,
         "451 4.2.1 Mailbox busy"},
        {"EX_NOUSER without a word", "", 67, true, ""},
        {"EX_DATAERR", "sendmail: bad header\n", 65, true, ""},
        {"EX_UNAVAILABLE", "", 69, false, ""},
        {"EX_TEMPFAIL, a port like a reply",
         "msmtp: cannot connect to 127.0.0.1, port 45373: Connection refused\n", 75, false, ""},
        {"EX_CONFIG", "sendmail: no account\n", 78, false, ""},
        {"a signal", "", -1, false, ""},
        {"digits inside a word", "sendmail: queue id A550 5 failed\n", 1, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MailRefusal::forGood(c.output, c.status), c.forGood);
        EXPECT_EQ(MailRefusal::serverReply(c.output), c.reply);
    }
}

// A reply line of any length is read in one pass and cut for an alert.
TEST(MailRefusalTest, ALongReplyIsReadAndCut) {
    const std::string line = "msmtp: server message: 550 " + std::string(200000, 'x') + "\n";
    const auto reply = MailRefusal::serverReply(line + line);
    EXPECT_EQ(reply.size(), 160u);
    EXPECT_EQ(reply.substr(0, 4), "550 ");
    EXPECT_EQ(reply.substr(157), "...");
    EXPECT_TRUE(MailRefusal::forGood(line, 1));
}
}  // namespace
