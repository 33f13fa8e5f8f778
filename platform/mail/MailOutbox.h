#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/mail/MailMessage.h"

// Where sent mail goes on this device: every message is one RFC 5322 file
// ("<n>.eml", CRLF line ends, MIME parts built by GMime) in the folder
// "Outbox" of the container, so a person or a test can open it.
class MailOutbox {
public:
    // The device's mail account, the sender of every message the user sends.
    static constexpr const char* kAccountAddress = "user@localhost";

    static std::filesystem::path directory();
    // The messages sent so far, oldest first.
    static std::vector<std::filesystem::path> messages();
    // Writes the message, dated by the clock: a plain-text (or HTML) body,
    // followed by each attachment as a base64 part with its type and file name.
    // Nothing on success (`*written` then names the file), else the reason.
    static std::optional<std::string> deliver(const MailMessage& message, std::filesystem::path* written = nullptr);
    // A message of the outbox the mail program has taken moves to the folder
    // "Sent" beside it; false when it could not be moved (it stays).
    static bool markSent(const std::filesystem::path& message);
    static std::filesystem::path sentDirectory();
};
