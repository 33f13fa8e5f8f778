#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// Hands the Outbox's messages to the mail program (MailTransport): a message
// the person sent at once, and every message kept in the Outbox (refused for
// now, a server that was down, sent while sending was off) again later: at
// start, after a later message went through, and after a failed round on the
// run loop's clock, one minute later, then two, four, ... at most an hour
// apart. Each message is marked as handed over before the program gets it
// (MailOutbox::handOver) and leaves that state when the program's answer is
// seen: taken (to "Sent"), refused for good (set aside in "Outbox/Refused",
// said once), or not taken (back to the Outbox). Main thread only.
namespace MailDispatch {
// What came of one message.
struct Result {
    // Nothing when the program took it, else why not.
    std::optional<std::string> failure;
    // Refused for good and set aside (`file` names it there, when it could be moved).
    bool setAside = false;
    // Where the message is now: in "Sent", in the Outbox, set aside; empty
    // when it was sent and could not be kept (`notKept` says why).
    std::filesystem::path file;
    std::string notKept;
};
using Completion = std::function<void(const Result& result)>;
// Sends `file`, one of the Outbox's messages, with `program`; `completion`
// hears what came of it.
void send(const std::filesystem::path& program, const std::filesystem::path& file, Completion completion);
// Sends the kept messages, oldest first, one at a time, when sending is on
// and no round is under way. A message refused, for good or for now, leaves
// the others to go on; a program that cannot be run or does not answer in
// time ends the round until the next try.
void sendKept();
// Who is told, once, of a kept message set aside in a round: its subject,
// the program's output and where the message now is.
using SetAsideListener =
    std::function<void(const std::string& subject, const std::string& reason, const std::filesystem::path& file)>;
void setSetAsideListener(SetAsideListener listener);
// Seconds before the next round after `failedRounds` rounds failed in a row.
double retryDelay(int failedRounds);
// Whether a message is with the mail program now, or a round is under way.
bool busy();
// From now on no message is handed over (a command ending); those with the
// program are still answered.
void stopHandingOver();
// Whether a round is waiting for its next try (tests).
bool retryPending();
// Forgets rounds and tries (tests).
void resetForTesting();
}  // namespace MailDispatch
