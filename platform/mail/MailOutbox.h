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
    // A message of the outbox the mail program has taken moves to the folder
    // "Sent" beside it, never through a link planted there; false when it
    // could not be kept there (it leaves the outbox all the same: it was sent).
    static bool markSent(const std::filesystem::path& message);
    static std::filesystem::path sentDirectory();
};
