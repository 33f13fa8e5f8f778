#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSDate.h"
#include "platform/mail/MailMessage.h"

// Where sent mail goes on this device: every message is one RFC 5322 file
// ("<n>.eml", CRLF line ends, MIME parts built by GMime) in the folder
// "Outbox" of the container, so a person or a test can open it.
class MailOutbox {
public:
    // The largest message number; a name beyond it is not the outbox's own.
    static constexpr long kLargestNumber = 999999999;

    static std::filesystem::path directory();
    // The messages waiting to be sent (or kept while sending is off), oldest
    // first: only the outbox's own names ("<n>.eml"), others are left alone.
    static std::vector<std::filesystem::path> messages();
    // What tells those messages apart for a person, in the same order: the
    // subject, and the time it was written (nothing when it names none).
    struct Waiting {
        std::string subject;
        std::optional<NSDate> date;
    };
    static std::vector<Waiting> waiting();
    // Writes the message, dated by the clock, from its sender (none named: no
    // From line, and the mail program puts its own sender): a plain-text (or HTML) body,
    // followed by each attachment as a base64 part with its type and file name.
    // Nothing on success (`*written` then names the file), else the reason.
    static std::optional<std::string> deliver(const MailMessage& message, std::filesystem::path* written = nullptr);
    // A message the mail program has taken (in the Outbox, or marked as
    // handed over) moves to the folder "Sent" beside it, never through a link
    // planted there. Where it is kept; empty when it could not be kept there
    // (`*notKept` says why): it leaves the Outbox all the same, as it was sent.
    // Sent keeps the newest attachment of each type whole: an older sent
    // message's attachments of a type the new one carries are dropped, its
    // headers and text stay (a backup mailer keeps the newest backup).
    static std::filesystem::path markSent(const std::filesystem::path& message, std::string* notKept = nullptr);
    static std::filesystem::path sentDirectory();

    // The hand-over to the mail program is a state of the message: it moves to
    // "Outbox/Sending" before the program gets it and leaves when the
    // program's answer is seen, for "Sent", back to the Outbox, or set aside.
    static std::filesystem::path handOverDirectory();
    // Messages the mail server refused for good, set aside: "Outbox/Refused".
    static std::filesystem::path refusedDirectory();
    // Marks `message` (one of messages()) as handed over and opens its content
    // for the program: no link followed, never waiting on a FIFO, and only a
    // regular file. The descriptor (`*marked` names the message now), or -1
    // with `*why` when there is no message to send (whatever stands there is
    // moved back).
    static int handOver(const std::filesystem::path& message, std::filesystem::path* marked, std::string* why);
    // A message handed over that the program did not take waits in the Outbox again.
    static void putBack(const std::filesystem::path& marked);
    // A message handed over that was refused for good is set aside; where it
    // is now (when it cannot be moved there it is put back: nothing is lost).
    static std::filesystem::path setAside(const std::filesystem::path& marked);
    // At start: messages whose hand-over was cut off (a run killed meanwhile)
    // go back to the Outbox to be sent again; how many did.
    static int recoverHandOvers();
    // The decoded subject of one message (only its head is read).
    static std::string subject(const std::filesystem::path& message);
};
