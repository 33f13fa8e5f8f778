#include "platform/mail/MailFailureText.h"

#include "platform/foundation/NSDateFormatter.h"

#include <cctype>
#include <sstream>
#include <string_view>

namespace {
std::string shortened(std::string text) {
    constexpr std::size_t kLongest = 160;  // an alert, not a transcript
    if (text.size() <= kLongest) return text;
    // Cut before a character, never inside one.
    std::size_t cut = kLongest - 3;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text = text.substr(0, cut) + "...";
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Where an SMTP reply of refusal starts in the line, or npos: a 4xx or 5xx
// code after the line's start, a colon or a space, then a space or a hyphen
// (perhaps an enhanced status code follows, then the server's text). Programs
// put it after their own prefix ("msmtp: server message: 550 ..."). One pass
// over the line, whatever its length.
std::size_t replyStart(std::string_view line) {
    for (std::size_t at = 0; at + 4 <= line.size(); ++at) {
        const bool afterBoundary = at == 0 || line[at - 1] == ':' || std::isspace(static_cast<unsigned char>(line[at - 1]));
        if (afterBoundary && (line[at] == '4' || line[at] == '5') && isDigit(line[at + 1]) && isDigit(line[at + 2]) &&
            (line[at + 3] == ' ' || line[at + 3] == '-'))
            return at;
    }
    return std::string_view::npos;
}

// The first reply of refusal the program quotes, to its line's end.
std::string serverReply(const std::string& output) {
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const auto at = replyStart(line);
        if (at == std::string_view::npos) continue;
        std::string text = line.substr(at);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.pop_back();
        return shortened(text);
    }
    return {};
}

// Whether the program says it found no server to talk to.
bool couldNotReach(const std::string& output) {
    for (const char* words : {"cannot connect", "Connection refused", "Network is unreachable", "cannot locate host",
                              "Name or service not known", "timed out", "No route to host"})
        if (output.find(words) != std::string::npos) return true;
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
    if (colon != std::string::npos && last.find(' ') > colon) last = last.substr(colon + 2);
    return shortened(last);
}
}  // namespace

namespace MailFailureText {
std::string forProgramOutput(const std::string& output) {
    static const std::string kept = " The message was kept in the Outbox and is sent again later.";
    const std::string reply = serverReply(output);
    if (!reply.empty()) return "The mail server refused the message." + kept + "\n\n" + reply;
    if (couldNotReach(output)) return "The mail server could not be reached." + kept;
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
    if (mails.size() > kNamed) text += " and " + std::to_string(mails.size() - kNamed) + " more";
    return text + ".";
}
}  // namespace MailFailureText
