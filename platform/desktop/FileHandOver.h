#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/foundation/RunLoop.h"

// A file the person opens while the application's window is open reaches
// that window, as on a phone the running application receives it: the
// second process the desktop starts finds the container in use and hands the
// file's path over a Unix socket in the container. Only the owner reaches it
// (the container is owner-only, and each end checks the other's user); each
// end bounds its waits and reads, so neither a stale socket, a peer that
// stalls, a planted file nor a long path holds the other up.
namespace FileHandOver {
inline constexpr const char* kSocketName = "drivlo.socket";
// The longest path handed over (the system's PATH_MAX); a longer one is refused.
inline constexpr std::size_t kLongestPath = 4096;

// Takes paths handed over in a folder until it goes; see listen.
class Listener {
public:
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

private:
    friend std::unique_ptr<Listener> listen(const std::filesystem::path&, std::function<void(const std::string&)>,
                                            std::string*);
    Listener() = default;
    void serve();
    void take(int connection);
    void stop();

    int folder_ = -1;  // the folder, held open: the socket is named through it whatever its path's length
    int socket_ = -1;
    int stop_[2] = {-1, -1};
    unsigned long long device_ = 0, inode_ = 0;  // the socket file made, removed at the end only while it is still ours
    std::function<void(const std::string&)> opened_;
    // Main run loop only: a path posted there after the listener went is dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::thread thread_;
    std::unique_ptr<RunLoop::WorkerTie> tie_;
};

// Takes, from now on, the paths handed over in `folder` (the container,
// which the caller alone uses): each one that names a regular file runs
// `opened` with it on the main run loop; others are refused. A socket left at
// the name by a run that ended is replaced. Nothing, and `*failure` says why,
// when the socket cannot be made, as when something other than a socket
// stands at its name (which is left as it is).
std::unique_ptr<Listener> listen(const std::filesystem::path& folder, std::function<void(const std::string&)> opened,
                                 std::string* failure);

// Hands the absolute `path` to the listener in `folder`, waiting at most
// about `timeoutMs` in all: nothing when it took it, else why not (nobody
// listens there, something else stands at the socket's name, the listener
// refused the path or did not answer in time).
std::optional<std::string> handOver(const std::filesystem::path& folder, const std::string& path, int timeoutMs);
}  // namespace FileHandOver
