#include "platform/mail/MailFailureText.h"

#include <regex>
#include <sstream>

namespace {
std::string shortened(std::string text) {
    constexpr std::size_t kLongest = 160;  // an alert, not a transcript
    if (text.size() > kLongest) text = text.substr(0, kLongest - 3) + "...";
    return text;
}

// An SMTP reply of refusal as the program quotes it: a 4xx or 5xx code,
// perhaps an enhanced status code, then the server's text. Programs put it
// after their own prefix ("msmtp: server message: 550 ...").
std::string serverReply(const std::string& output) {
    static const std::regex reply(R"((?:^|[:\s])([45][0-9]{2}(?:[ -][245]\.[0-9]{1,3}\.[0-9]{1,3})?[ -][^\r\n]*))");
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::smatch found;
        if (!std::regex_search(line, found, reply)) continue;
        std::string text = found[1].str();
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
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

std::string waiting(const std::vector<std::string>& subjects) {
    if (subjects.empty()) return {};
    constexpr std::size_t kNamed = 3;
    std::string text = "Waiting in the Outbox: ";
    for (std::size_t i = 0; i < subjects.size() && i < kNamed; ++i)
        text += (i ? ", \"" : "\"") + (subjects[i].empty() ? std::string("(no subject)") : subjects[i]) + "\"";
    if (subjects.size() > kNamed) text += " and " + std::to_string(subjects.size() - kNamed) + " more";
    return text + ".";
}
}  // namespace MailFailureText
