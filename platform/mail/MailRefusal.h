#pragma once
#include <string>

// Whether the mail program's answer refuses a message for good, so sending it
// again would only be refused again: the server's permanent (5xx) reply
// quoted in the program's output, or one of sendmail's exit statuses for a
// message that cannot go (EX_DATAERR 65: the message or its addresses are
// wrong; EX_NOUSER 67: the addressee is unknown). Other statuses are the
// machine's or the network's (EX_UNAVAILABLE 69, EX_TEMPFAIL 75, EX_CONFIG
// 78, ...) and pass.
namespace MailRefusal {
bool forGood(const std::string& output, int exitStatus);
// The first SMTP reply of refusal (4xx or 5xx, with the server's text) the
// output quotes, clipped; empty when it quotes none. Read line by line in one
// pass, whatever the lines' length.
std::string serverReply(const std::string& output);
// At most 160 bytes of `text` (an alert, not a transcript), cut before a
// character, never inside one, with "..." where it was cut.
std::string clipped(std::string text);
}  // namespace MailRefusal
