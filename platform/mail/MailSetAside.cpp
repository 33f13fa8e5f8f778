#include "platform/mail/MailSetAside.h"

#include "platform/mail/MailRefusal.h"

namespace MailSetAside {
std::string text(const std::string& failure, const std::filesystem::path& file, const std::string& subject) {
    const std::string reply = MailRefusal::serverReply(failure);
    std::string reason = reply.empty() ? failure : reply;
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
    const std::string which = subject.empty() ? "the message" : "\"" + subject + "\"";
    return "The mail server refused " + which + " for good, so it is not sent again: it was set aside as " +
           file.string() + ". To send it anyway, move it back into the Outbox.\n\n" + reason;
}
}  // namespace MailSetAside
