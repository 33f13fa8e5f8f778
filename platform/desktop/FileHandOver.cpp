/*
 * Passes a file's path from one process to another over a Unix stream socket in a folder both can
 * open. The receiving end is set up by listen, which starts a thread running serve; that thread
 * takes clients one at a time, and take reads a path, judges it, posts the accepted one to the
 * main run loop and answers. The sending end is handOver, which connects, sends the path, closes
 * its writing half and reads the answer. The half-close marks the end of the path, as no length is
 * sent. A pipe wakes the thread for stopping, and one deadline bounds each exchange.
 */
#include "platform/desktop/FileHandOver.h"

#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/foundation/FileKind.h"
#include "platform/foundation/OwnedDescriptor.h"
#include "platform/foundation/SystemLog.h"

namespace fs = std::filesystem;

namespace {
// The socket is made under this name and takes the real one only once it
// listens: a client that finds the socket never finds nobody there yet.
constexpr const char* kNewName = ".drivlo.socket-new";
// How long the listener waits for a client's path: a client that stalls
// holds up the next one no longer than this.
constexpr int kClientWaitMs = 2000;
// An answer is either this word exactly or the prefix below followed by the reason; handOver tells
// them apart by comparing text, so both ends must share these strings.
constexpr const char* kTaken = "taken";
constexpr const char* kRefused = "refused: ";

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as waiting for ever. The cast drops
// fractions: 0.6 ms left gives 0, so the next poll only looks and returns.
int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

std::string lastError() { return std::strerror(errno); }

// The address of what `fd` (a folder, with `name`, or the socket file itself)
// stands for, through /proc: the folder's path may be longer than an address holds.
sockaddr_un addressOf(int fd, const char* name = nullptr) {
    // Zeroed first, so the path is terminated and the whole structure can be passed as the
    // address. With folder descriptor 7 the path is "/proc/self/fd/7/.drivlo.socket-new", 34
    // characters however deep the folder lies.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name)
        std::snprintf(address.sun_path, sizeof address.sun_path, "/proc/self/fd/%d/%s", fd, name);
    else
        std::snprintf(address.sun_path, sizeof address.sun_path, "/proc/self/fd/%d", fd);
    return address;
}

// Asks the kernel for the peer's user, so nothing the peer sends can change the answer. A failed
// query counts as another user.
bool sameUser(int connection) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

std::string described(const fs::path& file, mode_t mode) {
    return file.string() + " " + FileKind::describe(mode) + ", not a socket";
}

// Sends all of `text` before `deadline`; false when the peer went or did not take it in time.
bool sendAll(int fd, const std::string& text, Clock::time_point deadline) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        // MSG_NOSIGNAL turns a peer that has gone into an error return; without it SIGPIPE would
        // by default end the process.
        const ssize_t put = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (put > 0) {
            sent += static_cast<std::size_t>(put);
            continue;
        }
        if (put < 0 && errno == EINTR) continue;
        pollfd wait{fd, POLLOUT, 0};
        // Only a full buffer is worth waiting for. When poll wakes because the peer hung up, the
        // next send fails with another error and the loop ends with false.
        if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && ::poll(&wait, 1, remainingMs(deadline)) == 1)
            continue;
        return false;
    }
    return true;
}

enum class Received { Whole, TooLong, Cut };
// What comes on `fd` until the peer ends it: Cut when it did not end before
// `deadline` (or `stop` became readable), TooLong once more than `longest` bytes came.
Received receiveAll(int fd, std::string& text, std::size_t longest, Clock::time_point deadline, int stop = -1) {
    char buffer[4096];
    for (;;) {
        // Without a stop descriptor only the first entry is polled, so the -1 in the second is
        // never looked at.
        pollfd waits[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
        const int ready = ::poll(waits, stop >= 0 ? 2 : 1, remainingMs(deadline));
        if (ready < 0 && errno == EINTR) continue;
        // A timeout, a failed poll and a stop request all count as Cut, even if bytes are waiting:
        // a path without its end could name a different file.
        if (ready <= 0 || (stop >= 0 && waits[1].revents)) return Received::Cut;
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got == 0) return Received::Whole;
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            return Received::Cut;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        // Checked after each read, so the text can pass the limit by at most one buffer before
        // reading stops. With a limit of 4096, a path of 4096 bytes goes on to wait for the end
        // and one of 4097 is TooLong.
        if (text.size() > longest) return Received::TooLong;
    }
}
}  // namespace

namespace FileHandOver {
std::unique_ptr<Listener> listen(const fs::path& folder, std::function<void(const std::string&)> opened,
                                 std::string* failure) {
    // Each failure returns through here, and the half-built listener is then destroyed: its
    // destructor copes with descriptors still at -1, a thread never started and an inode still 0.
    auto fail = [failure](std::string why) -> std::unique_ptr<Listener> {
        if (failure) *failure = std::move(why);
        return nullptr;
    };
    std::unique_ptr<Listener> listener(new Listener());
    listener->folder_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (listener->folder_ < 0) return fail("cannot open " + folder.string() + ": " + lastError());
    const int at = listener->folder_;
    // A socket at either name is a leftover of a run that ended (the caller
    // alone uses the folder); whatever else stands there is not ours to remove.
    for (const char* name : {kNewName, kSocketName}) {
        struct stat info {};
        // A failed lookup is treated as a free name. If something stands there after all, bind
        // fails on the first name and the no-replace rename on the second, so nothing is
        // overwritten.
        if (::fstatat(at, name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISSOCK(info.st_mode)) return fail(described(folder / name, info.st_mode) + "; it is left as it is");
        ::unlinkat(at, name, 0);
    }
    listener->socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const sockaddr_un address = addressOf(at, kNewName);
    if (listener->socket_ < 0 || ::bind(listener->socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener->socket_, 8) != 0)
        return fail("cannot make a socket in " + folder.string() + ": " + lastError());
    // RENAME_NOREPLACE keeps whatever took the real name since the check above.
    if (::renameat2(at, kNewName, at, kSocketName, RENAME_NOREPLACE) != 0) {
        // The reason is taken before unlinkat, which may change errno.
        const std::string why = lastError();
        ::unlinkat(at, kNewName, 0);
        return fail("cannot name the socket " + (folder / kSocketName).string() + ": " + why);
    }
    // Device and inode identify the socket file for the destructor. If this lookup fails they stay
    // 0 and the destructor leaves the name alone.
    struct stat made {};
    if (::fstatat(at, kSocketName, &made, AT_SYMLINK_NOFOLLOW) == 0) {
        listener->device_ = made.st_dev;
        listener->inode_ = made.st_ino;
    }
    // The pipe and the callback must be in place before the thread starts, since serve polls the
    // pipe at once and take copies the callback.
    if (::pipe2(listener->stop_, O_CLOEXEC) != 0) return fail("cannot make a pipe: " + lastError());
    listener->opened_ = std::move(opened);
    Listener* raw = listener.get();
    raw->thread_ = std::thread([raw] { raw->serve(); });
    raw->tie_ = RunLoop::main().tieWorker([raw] { raw->stop(); });
    return listener;
}

// Belongs on the main run loop: the posted closures read the alive flag there without a lock.
// Clearing it first drops paths already accepted but not yet opened.
Listener::~Listener() {
    *alive_ = false;
    tie_.reset();
    stop();
    // Descriptors are closed only after stop has joined the thread; closed earlier, their numbers
    // could be reused while serve still polls them.
    if (socket_ >= 0) ::close(socket_);
    // The name is removed only while it is still the socket made here.
    struct stat info {};
    if (folder_ >= 0 && inode_ != 0 && ::fstatat(folder_, kSocketName, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        info.st_dev == device_ && info.st_ino == inode_)
        ::unlinkat(folder_, kSocketName, 0);
    for (int fd : {folder_, stop_[0], stop_[1]})
        if (fd >= 0) ::close(fd);
}

// Called both through the tie and by the destructor; after the first join the thread is no longer
// joinable, so a second call does nothing. The byte is never read, so the pipe stays readable and
// wakes receiveAll and then serve.
void Listener::stop() {
    if (!thread_.joinable()) return;
    const char stop = 0;
    [[maybe_unused]] const auto sent = ::write(stop_[1], &stop, 1);
    thread_.join();
}

void Listener::serve() {
    for (;;) {
        pollfd waits[2] = {{socket_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (waits[1].revents || (waits[0].revents & (POLLERR | POLLNVAL))) return;
        if (!(waits[0].revents & POLLIN)) continue;
        // The client may have gone between poll and accept; the listening socket is non-blocking,
        // so accept then fails instead of hanging the thread out of reach of the pipe.
        const int connection = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0) continue;
        take(connection);
        ::close(connection);
    }
}

void Listener::take(int connection) {
    // Another user (a socket reached some other way) is told nothing.
    if (!sameUser(connection)) return;
    // One deadline covers reading the path and sending the answer, so a client that takes 1500 ms
    // to send leaves 500 ms for the reply.
    const auto deadline = Clock::now() + std::chrono::milliseconds(kClientWaitMs);
    std::string path;
    std::string refusal;
    switch (receiveAll(connection, path, kLongestPath, deadline, stop_[0])) {
    case Received::Cut: refusal = "no whole path came within " + std::to_string(kClientWaitMs) + " ms"; break;
    case Received::TooLong: refusal = "the path is longer than " + std::to_string(kLongestPath) + " bytes"; break;
    // A path with a zero byte inside is refused because system calls would stop there: "/a", zero,
    // "b" would be checked as "/a".
    case Received::Whole:
        if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos)
            refusal = "not an absolute path";
        else if (auto why = FileKind::whyNotARegularFile(path))
            refusal = "it " + *why + ", not a file to open";
        break;
    }
    if (refusal.empty()) {
        // The closure holds copies of the flag, the callback and the path and never touches the
        // listener, which may be gone when it runs. The answer follows at once, so "taken" means
        // queued, not yet opened.
        RunLoop::main().post([alive = alive_, opened = opened_, path] {
            if (*alive) opened(path);
        });
        sendAll(connection, kTaken, deadline);
        return;
    }
    SystemLog::write("FileHandOver: a file handed over was refused: " + refusal);
    sendAll(connection, kRefused + refusal, deadline);
}

std::optional<std::string> handOver(const fs::path& folder, const std::string& path, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const fs::path named = folder / kSocketName;
    if (path.size() > kLongestPath) return "the path is longer than " + std::to_string(kLongestPath) + " bytes";
    OwnedDescriptor at(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (at.get() < 0) return "cannot open " + folder.string() + ": " + lastError();
    // The socket file itself, never through a link, is what is asked.
    OwnedDescriptor file(::openat(at.get(), kSocketName, O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (file.get() < 0) {
        if (errno == ENOENT) return "no window of Drivlo is open to take it";
        return "cannot open " + named.string() + ": " + lastError();
    }
    // The checks and the connection below all go through this one descriptor, so replacing the
    // name in between cannot switch the socket.
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return "cannot read " + named.string() + ": " + lastError();
    if (!S_ISSOCK(info.st_mode)) return described(named, info.st_mode);
    if (info.st_uid != ::geteuid()) return named.string() + " belongs to another user";
    OwnedDescriptor connection(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    const sockaddr_un address = addressOf(file.get());
    if (connection.get() < 0 ||
        ::connect(connection.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno == ECONNREFUSED) return "nobody listens at " + named.string() + " (a window that ended left it)";
        // A non-blocking connect does not wait for room in the listener's queue; a full one is
        // reported here at once.
        if (errno == EAGAIN) return "the window at " + named.string() + " takes no more files now";
        return "cannot reach " + named.string() + ": " + lastError();
    }
    // The file's owner was checked above; this checks the process behind it, before the path is
    // sent.
    if (!sameUser(connection.get())) return named.string() + " is held by another user";
    const std::string late = "the window did not answer within " + std::to_string(timeoutMs) + " ms";
    if (!sendAll(connection.get(), path, deadline)) return late;
    ::shutdown(connection.get(), SHUT_WR);
    // With the writing half closed, the listener's receiveAll sees the end and returns Whole;
    // otherwise both ends would wait until a deadline.
    std::string answer;
    if (receiveAll(connection.get(), answer, kLongestPath, deadline) != Received::Whole) return late;
    if (answer == kTaken) return std::nullopt;
    // "refused: not an absolute path" loses its first 9 characters and leaves the reason alone.
    if (answer.rfind(kRefused, 0) == 0) return "the window refused it: " + answer.substr(std::strlen(kRefused));
    // Reached too when the listener closes without a word, which reads as a whole but empty
    // answer.
    return "the window gave no answer it knows";
}
}  // namespace FileHandOver
