/*
 * Streams the parts into a temporary file of its own name, then renames it over the target, both
 * through one folder descriptor. The first failure is kept in `error`, which skips the remaining
 * writes and the rename, so the returned text names the original cause.
 */
#include "platform/foundation/ReplacedFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/foundation/NoFollowOpen.h"

namespace {
bool writeAll(int fd, const ReplacedFile::Part& part) {
    const auto* bytes = static_cast<const char*>(part.data);
    for (std::size_t done = 0; done < part.size;) {
        // A write may take fewer bytes than offered: if 4 of 10 go, the next turn offers 6 from
        // offset 4.
        const auto n = ::write(fd, bytes + done, part.size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;  // nothing written and no error named: the disk took no more
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

std::string ReplacedFile::write(const std::filesystem::path& path, const std::vector<Part>& parts, mode_t mode,
                                bool createFolder) {
    const int dir = NoFollowOpen::folder(path.parent_path(), createFolder);
    if (dir < 0) return NoFollowOpen::describe(path.parent_path(), errno);
    // Of this process and this write alone, so two writers never share one.
    static std::atomic<unsigned> written = 0;
    const std::string temporary = "." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                                  std::to_string(++written);
    int error = 0;
    const int fd = NoFollowOpen::freshIn(dir, temporary, O_WRONLY, mode);
    if (fd < 0) error = errno;
    for (const auto& part : parts)
        if (!error && !writeAll(fd, part)) error = errno;
    // Closing can report a late write failure, so it comes before the rename.
    if (fd >= 0 && ::close(fd) != 0 && !error) error = errno;
    if (!error && ::renameat(dir, temporary.c_str(), dir, path.filename().c_str()) != 0) error = errno;
    // Without a descriptor this call created no temporary file, so there is none to remove.
    if (error && fd >= 0) ::unlinkat(dir, temporary.c_str(), 0);
    ::close(dir);
    return error ? NoFollowOpen::describe(path, error) : std::string();
}
