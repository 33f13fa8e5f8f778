#pragma once
#include <memory>
#include <optional>
#include <string>

// Keeps a second process out of the container while this one runs: an
// exclusive advisory lock (flock) on "drivlo.lock" in the container's root,
// held until the object goes or the process ends, however it ends.
class ContainerLock {
public:
    enum class Failure { InUse, CannotLock };

    // The held lock; nothing when another process holds it (InUse) or the
    // lock file cannot be made or locked (CannotLock, *why says why).
    static std::unique_ptr<ContainerLock> acquire(Failure* failure = nullptr, std::string* why = nullptr);
    ~ContainerLock();
    ContainerLock(const ContainerLock&) = delete;
    ContainerLock& operator=(const ContainerLock&) = delete;

    static constexpr const char* kFileName = "drivlo.lock";

private:
    explicit ContainerLock(int fd) : fd_(fd) {}
    int fd_;
};
