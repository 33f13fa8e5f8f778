#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/NSFileManager.h"

// One attachment of a composed mail.
struct MailAttachment {
    Bytes data;
    std::string mimeType;  // "type/subtype"
    std::string fileName;
    // When set, the content is this file's, read as the mail is written rather
    // than held in memory (a backup archive may be hundreds of megabytes).
    std::filesystem::path file{};
};

// What the mail screen holds when the user sends it.
struct MailMessage {
    std::vector<std::string> toRecipients;
    std::string subject;
    std::string body;
    bool bodyIsHTML = false;
    std::vector<MailAttachment> attachments;
};
