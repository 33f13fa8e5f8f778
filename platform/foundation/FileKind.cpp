/*
 * Puts into words what a path or a file mode is, from stat information alone; whyNotARegularFile
 * passes the mode it finds to describe.
 */
#include "platform/foundation/FileKind.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace FileKind {
std::string describe(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder";
    if (S_ISFIFO(mode)) return "is a FIFO";
    if (S_ISSOCK(mode)) return "is a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
    if (S_ISLNK(mode)) return "is a link";
    if (S_ISREG(mode)) return "is a file";
    return "is not a regular file";
}

std::optional<std::string> whyNotARegularFile(const std::filesystem::path& path) {
    struct stat info {};
    // stat follows links, so a link to a folder comes out as "is a folder".
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISREG(info.st_mode)) return std::nullopt;
        return describe(info.st_mode);
    }
    // Saved at once, because the lstat below may overwrite errno.
    const int error = errno;
    if (error == ENOENT) {
        // A link whose target is missing is told apart from no name at all.
        struct stat link {};
        if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) return "is a link to nothing";
        return "does not exist";
    }
    if (error == ELOOP) return "is a link that leads round in a circle";
    // Part of the path before its last name is not a folder, as in "notes.txt/a" where notes.txt
    // is a file.
    if (error == ENOTDIR) return "does not exist";
    return std::string("cannot be reached: ") + std::strerror(error);
}
}  // namespace FileKind
