/*
 * Reads a whole regular file into memory, up to a given size, and reports anything else as Missing
 * or Refused with a reason. The file is opened first and then checked through its descriptor, so
 * what was checked is what gets read, even if the path is replaced meanwhile.
 */
#include "platform/foundation/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/foundation/FileKind.h"

namespace {
BoundedFile refused(std::string why) {
    BoundedFile result;
    result.outcome = BoundedFile::Outcome::Refused;
    result.why = std::move(why);
    return result;
}

}  // namespace

BoundedFile BoundedFile::read(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    // Non-blocking, so opening a FIFO nobody writes to returns at once.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return BoundedFile{};
        return refused(std::string("cannot be opened: ") + std::strerror(errno));
    }
    // Closes the descriptor on every return below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return refused(std::string("cannot be read: ") + std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return refused(FileKind::describe(info.st_mode));
    const auto tooLarge = "is larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return refused(tooLarge);
    BoundedFile result;
    // The reported size is only a first guess, as the file may change while it is read.
    result.bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t used = 0;
    for (;;) {
        // One byte past the bound tells a file that grew meanwhile.
        if (result.bytes.size() - used == 0) {
            if (used > maxBytes) return refused(tooLarge);
            // With a bound of 100 and 10 bytes read, the buffer grows to min(101, 65546) = 101. A
            // full buffer must grow before the next read, since a read of no bytes would look like
            // the end.
            result.bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(maxBytes + 1, used + 65536)));
        }
        const auto got = ::read(fd, result.bytes.data() + used, result.bytes.size() - used);
        if (got < 0) {
            if (errno == EINTR) continue;
            return refused(std::string("cannot be read: ") + std::strerror(errno));
        }
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    if (used > maxBytes) return refused(tooLarge);
    // Cuts off the part of the buffer that was not filled.
    result.bytes.resize(used);
    result.outcome = Outcome::Read;
    return result;
}
