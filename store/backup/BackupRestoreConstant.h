#pragma once
#include <string>

// Where backup and restore keep their files.
class BackupRestoreConstant {
public:
    // The user's Application Support and Documents folders in the container.
    static std::string getApplicationSupportPath();
    static std::string getDocumentPath();
    // The same as "file://" URLs.
    static std::string getApplicationSupportURL();
    static std::string getDocumentURL();

    // A "file://" URL of an absolute path (bytes outside the unreserved set and "/" percent-encoded).
    static std::string fileURLWithPath(const std::string& path);
    // The path of a "file://" URL (a plain absolute path is taken as it is);
    // "" for any other URL or a malformed escape.
    static std::string pathFromFileURL(const std::string& url);
};
