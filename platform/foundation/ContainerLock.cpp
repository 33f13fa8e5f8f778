/*
 * Takes an exclusive lock on a file in the container's root without waiting, and ties it to an
 * object's life: acquire opens and locks, the destructor lets go.
 */
#include "platform/foundation/ContainerLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/foundation/Container.h"
#include "platform/foundation/NoFollowOpen.h"

std::unique_ptr<ContainerLock> ContainerLock::acquire(Failure* failure, std::string* why) {
    const auto path = Container::root() / kFileName;
    auto fail = [&](Failure kind, const std::string& text) -> std::unique_ptr<ContainerLock> {
        if (failure) *failure = kind;
        if (why) *why = text;
        return nullptr;
    };
    // Not inherited by programs the application starts: they must not keep the container locked.
    const int fd = NoFollowOpen::file(path, O_RDWR | O_CREAT, 0644);
    if (fd < 0) return fail(Failure::CannotLock, NoFollowOpen::describe(path, errno));
    int rc;
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK; only an interrupted call is
    // repeated.
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) return std::unique_ptr<ContainerLock>(new ContainerLock(fd));
    // Saved first, as close may change errno.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return fail(Failure::InUse, path.string() + " is locked by another process");
    return fail(Failure::CannotLock, path.string() + ": " + std::strerror(error));
}

// Closing the descriptor releases the lock; the file itself stays for the next run.
ContainerLock::~ContainerLock() { ::close(fd_); }
