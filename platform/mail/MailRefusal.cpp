#include "platform/mail/MailRefusal.h"

#include <cctype>
#include <string_view>

namespace {
constexpr int kDataError = 65;  // EX_DATAERR
constexpr int kNoUser = 67;     // EX_NOUSER
constexpr std::size_t kLongest = 160;

bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Where a reply code ("550 ..." or "550-...") starts in the line: after the
// program's own prefix ("msmtp: server message: "), never inside a number.
std::size_t replyAt(std::string_view line) {
    for (std::size_t at = 0; at + 3 < line.size(); ++at) {
        if (at > 0 && line[at - 1] != ':' && !std::isspace(static_cast<unsigned char>(line[at - 1]))) continue;
        if ((line[at] == '4' || line[at] == '5') && digit(line[at + 1]) && digit(line[at + 2]) &&
            (line[at + 3] == ' ' || line[at + 3] == '-'))
            return at;
    }
    return std::string_view::npos;
}
}  // namespace

namespace MailRefusal {
std::string serverReply(const std::string& output) {
    std::string_view rest(output);
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const auto at = replyAt(line);
        if (at == std::string_view::npos) continue;
        line = line.substr(at);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        return clipped(std::string(line.substr(0, kLongest + 1)));
    }
    return {};
}

std::string clipped(std::string text) {
    if (text.size() <= kLongest) return text;
    std::size_t cut = kLongest - 3;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "...";
}

bool forGood(const std::string& output, int exitStatus) {
    const std::string reply = serverReply(output);
    if (!reply.empty()) return reply[0] == '5';
    return exitStatus == kDataError || exitStatus == kNoUser;
}
}  // namespace MailRefusal
