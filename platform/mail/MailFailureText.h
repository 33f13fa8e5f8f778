#pragma once
#include <string>
#include <vector>

#include "platform/mail/MailOutbox.h"

// What a person reads when the mail program did not take a message: a plain
// sentence, followed by the mail server's own reply line when it gave one,
// or the program's own reason when no server was involved. The program's
// whole output (its name, its settings file) stays in the log.
namespace MailFailureText {
std::string forProgramOutput(const std::string& output);
// The line that says which messages still wait in the Outbox, by subject and
// the time each was written ("Waiting in the Outbox: "Report" (14 Dec 2026
// 09:12:05), ..."); empty when none waits.
std::string waiting(const std::vector<MailOutbox::Waiting>& mails);
}  // namespace MailFailureText
