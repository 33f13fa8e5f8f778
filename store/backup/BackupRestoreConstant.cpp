#include "store/backup/BackupRestoreConstant.h"

#include <cctype>

#include "platform/foundation/Container.h"

namespace {
constexpr std::string_view kFileScheme = "file://";

// Either letter case is accepted; -1 keeps a non-digit apart from the digit 0.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string BackupRestoreConstant::getApplicationSupportPath() {
    return Container::applicationSupportDirectory().string();
}

std::string BackupRestoreConstant::getDocumentPath() { return Container::documentDirectory().string(); }

std::string BackupRestoreConstant::getApplicationSupportURL() { return fileURLWithPath(getApplicationSupportPath()); }

std::string BackupRestoreConstant::getDocumentURL() { return fileURLWithPath(getDocumentPath()); }

std::string BackupRestoreConstant::fileURLWithPath(const std::string& path) {
    static const char* digits = "0123456789ABCDEF";
    std::string url(kFileScheme);
    // Unsigned, because a negative char would break isalnum and the index c >> 4.
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            // High half first: a space, 0x20, becomes "%20".
            url += digits[c >> 4];
            url += digits[c & 15];
        }
    }
    return url;
}

std::string BackupRestoreConstant::pathFromFileURL(const std::string& url) {
    // Returned undecoded, so a "%" in a plain path stays literal.
    if (!url.empty() && url[0] == '/') return url;
    if (url.compare(0, kFileScheme.size(), kFileScheme) != 0) return "";
    // "file:///path" or "file://localhost/path".
    std::string rest = url.substr(kFileScheme.size());
    if (rest.compare(0, 9, "localhost") == 0) rest.erase(0, 9);
    // Any other host leaves text before the first "/" and is refused here.
    if (rest.empty() || rest[0] != '/') return "";
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // Both digits must exist: "/a%4" has size 4 and i = 2, so it is refused.
        if (i + 2 >= rest.size()) return "";
        int high = hexValue(rest[i + 1]), low = hexValue(rest[i + 2]);
        if (high < 0 || low < 0) return "";
        char decoded = static_cast<char>(high * 16 + low);
        // A zero byte would end the path early in C file calls.
        if (decoded == '\0') return "";
        path += decoded;
        // Skips the two digits; the loop's own step passes the "%".
        i += 2;
    }
    return path;
}
