#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// Hands the Outbox's messages to the mail program (MailTransport): a message
// the person sent at once, and every message kept in the Outbox (refused, a
// server that was down, sent while sending was off) again later: at start,
// after a later message went through, and after a failed round on the run
// loop's clock, one minute later, then two, four, ... at most an hour apart.
// A message the program took moves to "Sent". Main thread only.
namespace MailDispatch {
using Completion = std::function<void(std::optional<std::string> failure)>;
// Sends `file`, one of the Outbox's messages, with `program`; `completion`
// hears what came of it (the file is in "Sent" by then when it went).
void send(const std::filesystem::path& program, const std::filesystem::path& file, Completion completion);
// Sends the kept messages, oldest first, one at a time, when sending is on
// and no round is under way; a refusal ends the round until the next try.
void sendKept();
// Seconds before the next round after `failedRounds` rounds failed in a row.
double retryDelay(int failedRounds);
// Whether a message is with the mail program now.
bool busy();
// Whether a round is waiting for its next try (tests).
bool retryPending();
// Forgets rounds and tries (tests).
void resetForTesting();
}  // namespace MailDispatch
