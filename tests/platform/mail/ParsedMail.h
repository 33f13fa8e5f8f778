#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSFileManager.h"

// A message file read back with GMime, as a mail program would read it.
struct ParsedMail {
    struct Part {
        std::string mimeType;  // "type/subtype" as the part's header gives it
        std::string fileName;
        std::string disposition;
        std::string transferEncoding;
        Bytes content;  // decoded
    };
    std::string from;
    std::string to;
    std::string subject;
    std::string date;
    std::string messageId;
    std::string bodyType;
    std::string body;
    std::vector<Part> attachments;

    // Nothing when GMime cannot read a message from the file.
    static std::optional<ParsedMail> read(const std::filesystem::path& file);
};
