#pragma once
#include <string>
#include <vector>

// What a person reads when the mail program did not take a message: a plain
// sentence, followed by the mail server's own reply line when it gave one,
// or the program's own reason when no server was involved. The program's
// whole output (its name, its settings file) stays in the log.
namespace MailFailureText {
std::string forProgramOutput(const std::string& output);
// The line that says which messages still wait in the Outbox, by subject
// ("Waiting in the Outbox: ..."); empty when none waits.
std::string waiting(const std::vector<std::string>& subjects);
}  // namespace MailFailureText
