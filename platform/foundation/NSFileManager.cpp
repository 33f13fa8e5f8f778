/*
 * Carries out file operations on paths and reports failure through return values: a text, false or
 * nothing. Both writing methods go through writeAtomically, which fills a temporary file beside
 * the target and renames it into place, working through one descriptor of the parent folder.
 * Moving tries a rename first and falls back on copying across file systems. The only state kept
 * between calls is a random generator for each thread, used for temporary names.
 */
#include "platform/foundation/NSFileManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "platform/foundation/NoFollowOpen.h"
#include "platform/foundation/SystemLog.h"

namespace fs = std::filesystem;

namespace {
std::string describe(const std::string& what, const std::string& path, const std::error_code& ec) {
    return what + " \"" + path + "\": " + ec.message();
}

std::string describeErrno(const std::string& what, const std::string& path, int err) {
    return describe(what, path, std::error_code(err, std::generic_category()));
}

// New files get the mode open(2) would give them: 0666 less the process umask.
mode_t newFileMode() {
    // umask(2) can only be read by setting it, which would disturb other threads, so the value
    // comes from /proc. A umask of 0022 gives 0666 & ~0022 = 0644, the same as the fallback below.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0) return 0666 & ~static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    return 0644;
}

bool writeAll(int fd, const Bytes& contents) {
    // write(2) may take only part of the buffer: if 4 of 10 bytes go out, the next call starts at
    // byte 4 with 6 left. A call interrupted by a signal is repeated; empty contents succeed
    // without a call.
    std::size_t done = 0;
    while (done < contents.size()) {
        ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}
// A temporary name beside the file, made through the folder's descriptor so
// that no planted link is followed, and never an existing name.
int createTemporary(int dir, const std::string& name, std::string& temporary) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = "." + name + ".tmp-";
        for (int i = 0; i < 6; ++i) temporary += letters[random() % (sizeof letters - 1)];
        // O_EXCL makes an existing name fail with EEXIST, and only then is another name tried;
        // other errors return at once with errno set for the caller. Mode 0600 keeps the file
        // private to its owner until the final mode is set.
        const int fd = ::openat(dir, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

std::optional<std::string> writeAtomically(const std::string& path, const Bytes& contents,
                                           std::optional<mode_t> permissions) {
    fs::path target(path);
    // A path ending in a slash, such as "a/b/", has an empty file name.
    if (target.filename().empty()) return "Cannot write \"" + path + "\": not a file name";
    const std::string name = target.filename().string();
    const int dir = NoFollowOpen::folder(target.parent_path());
    if (dir < 0) return "Cannot write " + NoFollowOpen::describe(path, errno);
    // Closes the folder on each return below, so the descriptor stays open for the rename and the
    // cleanup.
    struct DirCloser {
        int fd;
        ~DirCloser() { ::close(fd); }
    } dirCloser{dir};
    std::string tmpl;
    int fd = createTemporary(dir, name, tmpl);
    if (fd < 0) return describeErrno("Cannot write", path, errno);

    // A replaced file keeps its mode; a link in its place is replaced, not looked through.
    struct stat existing {};
    // The mode is settled in rising priority: the default for new files, that of a regular file
    // being replaced, then the caller's.
    mode_t mode = newFileMode();
    if (::fstatat(dir, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(existing.st_mode))
        mode = existing.st_mode & 07777;
    if (permissions) mode = *permissions;
    // fchmod is not reduced by the umask. The fsync must precede the rename, or a power cut could
    // leave the final name on incomplete data. The chain stops at its first failure, whose errno
    // is saved before close can change it.
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, contents) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::renameat(dir, tmpl.c_str(), dir, name.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlinkat(dir, tmpl.c_str(), 0);
        return describeErrno("Cannot write", path, err);
    }
    // Make the rename itself survive a power cut.
    ::fsync(dir);
    return std::nullopt;
}
}  // namespace

bool NSFileManager::fileExistsAtPath(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

std::optional<std::string> NSFileManager::removeItemAtPath(const std::string& path) {
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling link can be removed too.
    if (!fs::exists(fs::symlink_status(path, ec))) return "Cannot remove \"" + path + "\": no such file or folder";
    fs::remove_all(path, ec);
    if (ec) return describe("Cannot remove", path, ec);
    return std::nullopt;
}

std::optional<std::string> NSFileManager::moveItemAtPath(const std::string& src, const std::string& dst) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(src, ec))) return "Cannot move \"" + src + "\": no such file or folder";
    // rename would silently replace an existing file, hence the check first; a dangling link
    // counts as existing.
    if (fs::exists(fs::symlink_status(dst, ec))) return "Cannot move to \"" + dst + "\": the item already exists";
    fs::rename(src, dst, ec);
    if (ec == std::errc::cross_device_link) {
        // Another file system: copy, and remove the source only once the copy is whole.
        if (auto error = copyItemAtPath(src, dst)) return error;
        fs::remove_all(src, ec);
        if (ec) return describe("Moved, but cannot remove", src, ec);
        return std::nullopt;
    }
    if (ec) return describe("Cannot move \"" + src + "\" to", dst, ec);
    return std::nullopt;
}

std::optional<std::string> NSFileManager::copyItemAtPath(const std::string& src, const std::string& dst) {
    std::error_code ec;
    if (!fs::exists(src, ec)) return "Cannot copy \"" + src + "\": no such file or folder";
    if (fs::exists(fs::symlink_status(dst, ec))) return "Cannot copy to \"" + dst + "\": the item already exists";
    fs::copy(src, dst, fs::copy_options::recursive, ec);
    if (ec) {
        // Nothing was found at dst before the copy, so this clears what the copy made. A second
        // error code preserves the copy's own cause for the message.
        std::error_code ignored;
        fs::remove_all(dst, ignored);  // no half copy left behind
        return describe("Cannot copy \"" + src + "\" to", dst, ec);
    }
    return std::nullopt;
}

std::optional<std::string> NSFileManager::createDirectoryAtPath(const std::string& path, bool intermediate) {
    if (path.empty()) return std::string("Cannot create a folder without a path");
    if (intermediate) {
        const int fd = NoFollowOpen::folder(path, true);
        if (fd < 0) {
            if (errno == ENOTDIR) return "Cannot create folder \"" + path + "\": a file is in the way";
            return "Cannot create folder " + NoFollowOpen::describe(path, errno);
        }
        ::close(fd);
        return std::nullopt;
    }
    // Mode 0777 is reduced by the umask; an existing item or a missing parent makes mkdir fail.
    if (::mkdir(path.c_str(), 0777) != 0) return describeErrno("Cannot create folder", path, errno);
    return std::nullopt;
}

std::optional<Bytes> NSFileManager::contentsAtPath(const std::string& path) {
    std::error_code ec;
    // Folders, pipes and devices are refused before opening, as reading a pipe could block. An
    // empty file gives empty Bytes, not nothing.
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return data;
}

std::optional<std::string> NSFileManager::writeFileAtPath(const std::string& path, const Bytes& contents,
                                                         std::optional<mode_t> permissions) {
    return writeAtomically(path, contents, permissions);
}

bool NSFileManager::createFileAtPath(const std::string& path, const Bytes& contents,
                                     std::optional<mode_t> permissions) {
    if (auto error = writeAtomically(path, contents, permissions)) {
        SystemLog::write(*error);
        return false;
    }
    return true;
}

std::optional<std::uint64_t> NSFileManager::fileSize(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    auto size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return size;
}

std::optional<double> NSFileManager::creationDate(const std::string& path) {
    struct statx info {};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_CTIME, &info) != 0) return std::nullopt;
    // stx_mask tells which times the file system filled in, so an absent birth time is not taken
    // for a real one.
    const auto& at = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_ctime;
    return static_cast<double>(at.tv_sec) + at.tv_nsec / 1e9;
}

std::vector<std::string> NSFileManager::contentsOfDirectoryAtPath(const std::string& path) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code forms report failure without throwing; a folder that cannot be opened leaves
    // the loop unentered. Entries come in no set order, hence the sort.
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
