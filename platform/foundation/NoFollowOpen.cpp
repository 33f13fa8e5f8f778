/*
 * Walks from the container's root down to a folder one name at a time, opening each relative to
 * the descriptor before it, so a folder swapped for a link on the way is refused. The file calls
 * get their parent folder this way, then open or replace the last name through that descriptor and
 * close it. The caller owns the returned descriptor, and errno survives the closing in between so
 * that describe can name the cause.
 */
#include "platform/foundation/NoFollowOpen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/foundation/Container.h"

namespace fs = std::filesystem;

namespace {
// The absolute, normal form of a path, without a trailing separator.
fs::path plain(const fs::path& path) {
    std::error_code ec;
    fs::path whole = fs::absolute(path.empty() ? fs::path(".") : path, ec).lexically_normal();
    if (ec) whole = path.lexically_normal();
    // A trailing separator leaves an empty last name: "/a/b/" becomes "/a/b", while "/" stays as
    // it is.
    if (!whole.has_filename() && whole.has_parent_path() && whole != whole.root_path()) whole = whole.parent_path();
    return whole;
}

// Closes a descriptor keeping the errno of the failure being reported.
void closeKeepingErrno(int fd) {
    const int error = errno;
    ::close(fd);
    errno = error;
}
}  // namespace

int NoFollowOpen::folder(const fs::path& dir, bool create) {
    const fs::path target = plain(dir);
    const fs::path root = plain(Container::root());
    const fs::path below = target.lexically_relative(root);
    // With the root at "/c", "/c/a/b" gives "a/b" and is walked, while "/d" gives "../d" and is
    // opened directly.
    if (below.empty() || *below.begin() == "..") {
        if (create) {
            std::error_code ec;
            fs::create_directories(target, ec);
        }
        return ::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const auto& part : below) {
        if (fd < 0) break;
        // The root itself compares as ".", so its own descriptor is the answer.
        if (part == ".") continue;
        // An existing name is no failure here: the openat below decides whether it is a real
        // folder.
        if (create && ::mkdirat(fd, part.c_str(), 0777) != 0 && errno != EEXIST) {
            closeKeepingErrno(fd);
            return -1;
        }
        const int next = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        closeKeepingErrno(fd);
        fd = next;
    }
    return fd;
}

int NoFollowOpen::file(const fs::path& path, int flags, mode_t mode) {
    const int dir = folder(path.parent_path());
    if (dir < 0) return -1;
    const int fd = ::openat(dir, path.filename().c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
    closeKeepingErrno(dir);
    return fd;
}

int NoFollowOpen::fresh(const fs::path& path, int flags, mode_t mode) {
    const int dir = folder(path.parent_path());
    if (dir < 0) return -1;
    const int fd = freshIn(dir, path.filename(), flags, mode);
    closeKeepingErrno(dir);
    return fd;
}

int NoFollowOpen::freshIn(int folder, const fs::path& name, int flags, mode_t mode) {
    // Removing the name, rather than truncating what it names, leaves a hard link's other names as they were.
    if (::unlinkat(folder, name.c_str(), 0) != 0 && errno != ENOENT) return -1;
    // O_EXCL makes this fail if the name reappears after the unlink.
    return ::openat(folder, name.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

std::string NoFollowOpen::describe(const fs::path& path, int error) {
    if (error == ELOOP) return path.string() + ": a link stands in its place or in its folders, and is not followed";
    return path.string() + ": " + std::strerror(error);
}
