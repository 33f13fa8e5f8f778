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
    // Who sends it: the device's mail account when empty, else a service
    // writing to the user of this device (its address and shown name).
    std::string senderAddress;
    std::string senderName;
    std::vector<std::string> toRecipients;
    std::string subject;
    std::string body;
    bool bodyIsHTML = false;
    std::vector<MailAttachment> attachments;
};
