#include "platform/mail/MailFailureText.h"

#include <regex>
#include <sstream>

namespace {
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
        constexpr std::size_t kLongest = 160;  // an alert, not a transcript
        if (text.size() > kLongest) text = text.substr(0, kLongest - 3) + "...";
        return text;
    }
    return {};
}
}  // namespace

namespace MailFailureText {
std::string forProgramOutput(const std::string& output) {
    const std::string reply = serverReply(output);
    if (reply.empty()) return "The mail server could not be reached. The message was kept in the Outbox.";
    return "The mail server refused the message. The message was kept in the Outbox.\n\n" + reply;
}
}  // namespace MailFailureText
