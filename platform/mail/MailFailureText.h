#pragma once
#include <string>

// What a person reads when the mail program did not take a message: a plain
// sentence, followed by the mail server's own reply line when it gave one.
// The program's own words (its name, its settings file) stay in the log.
namespace MailFailureText {
std::string forProgramOutput(const std::string& output);
}  // namespace MailFailureText
