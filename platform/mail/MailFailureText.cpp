/*
 * Turns the mail program's raw output into text for a person, and lists the mails still waiting.
 * forProgramOutput() tries the explanations in a fixed order, from a server's reply down to the
 * program's own last line, and the first that fits decides the sentence.
 */
#include "platform/mail/MailFailureText.h"

#include "platform/foundation/NSDateFormatter.h"
#include "platform/mail/MailRefusal.h"

#include <sstream>

namespace {
// Whether the program says it found no server to talk to.
bool couldNotReach(const std::string& output) {
    for (const char* words : {"cannot connect", "Connection refused", "Network is unreachable", "cannot locate host",
                              "Name or service not known", "timed out", "No route to host"})
        if (output.find(words) != std::string::npos) return true;
    // A program that failed without a word is reported as an unreached server.
    return output.empty();
}

// The program's last line without its "name: " prefix: its own reason.
std::string lastLine(const std::string& output) {
    std::istringstream lines(output);
    std::string last;
    for (std::string line; std::getline(lines, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty()) last = line;
    }
    const auto colon = last.find(": ");
    // The prefix goes only when no space comes before the colon: "prog: no account" becomes "no
    // account", while "cannot open: denied" stays whole.
    if (colon != std::string::npos && last.find(' ') > colon) last = last.substr(colon + 2);
    return MailRefusal::clipped(last);
}
}  // namespace

namespace MailFailureText {
std::string forProgramOutput(const std::string& output) {
    static const std::string kept = " The message was kept in the Outbox and is sent again later.";
    const std::string reply = MailRefusal::serverReply(output);
    // Asked first, as output with a reply may also contain words such as "timed out".
    if (!reply.empty()) return "The mail server refused the message." + kept + "\n\n" + reply;
    if (couldNotReach(output)) return "The mail server could not be reached." + kept;
    // Matches at the very start of the output only.
    if (output.rfind("cannot run ", 0) == 0) return "The mail program could not be run." + kept;
    const std::string reason = lastLine(output);
    return "The mail program did not take the message." + kept + (reason.empty() ? "" : "\n\n" + reason);
}

std::string waiting(const std::vector<MailOutbox::Waiting>& mails) {
    if (mails.empty()) return {};
    constexpr std::size_t kNamed = 3;
    NSDateFormatter written;
    written.dateFormat = "d MMM yyyy HH:mm:ss";
    std::string text = "Waiting in the Outbox: ";
    for (std::size_t i = 0; i < mails.size() && i < kNamed; ++i) {
        const auto& mail = mails[i];
        text += (i ? ", \"" : "\"") + (mail.subject.empty() ? std::string("(no subject)") : mail.subject) + "\"";
        // Two of one subject (two backups of a day) are told apart by their time.
        if (mail.date) text += " (" + written.stringFromDate(*mail.date) + ")";
    }
    // Five mails give three by name and "and 2 more".
    if (mails.size() > kNamed) text += " and " + std::to_string(mails.size() - kNamed) + " more";
    return text + ".";
}
}  // namespace MailFailureText
