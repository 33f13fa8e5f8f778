/*
 * Stands up the outside world a desktop test needs: child programs, changed environment variables,
 * a session bus that is silent or real, a notification server and a mail server. Started ties a
 * child process to an object's lifetime, and DesktopBus and MailServer keep their helpers in it,
 * so dropping the pointer ends the program. Helpers report readiness through files, pipes or bus
 * queries, which are polled up to a deadline. Both bus classes publish their address in this
 * process's DBUS_SESSION_BUS_ADDRESS and unset it on destruction, so programs must be started
 * while the bus object lives, and two such objects at once would overwrite each other's address.
 */
#include "tests/app/desktop/DesktopServices.h"

#include <gio/gio.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

Started::Started(const std::vector<std::string>& argv, const std::map<std::string, std::string>& extra,
                 const std::filesystem::path& output) {
    std::vector<std::string> environment;
    // Inherited entries that `extra` also names are dropped, so each of those names reaches the
    // child once. With extra {DISPLAY: ":99"}, an inherited "DISPLAY=:0" is skipped and
    // "DISPLAY=:99" is appended below.
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (!extra.count(text.substr(0, text.find('=')))) environment.push_back(text);
    }
    for (const auto& [name, value] : extra) environment.push_back(name + "=" + value);
    // These pointers lead into the strings of `environment`, so that vector has to be complete
    // first: a later push_back could move the strings and leave the pointers dangling.
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // File actions run in the order they were added. Standard output already is the file here,
        // so standard error shares its offset and the two streams don't overwrite each other.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    // A pid of -1 marks a program that did not start: running() is then false and the destructor
    // has nothing to end.
    if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

Started::~Started() {
    // Also keeps kill() from getting -1 or 0, which would signal many processes instead of one.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

EnvironmentChanges::~EnvironmentChanges() {
    // An entry without a value stands for a variable that did not exist before, so it is removed
    // rather than set to an empty string.
    for (const auto& [name, value] : saved_) {
        if (value) ::setenv(name.c_str(), value->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
}

void EnvironmentChanges::set(const std::string& name, const std::optional<std::string>& value) {
    // Only the first change of a name saves the old value. If A was "1" and is set to "2", then to
    // "3", the saved value stays "1" and that is what comes back.
    if (!saved_.count(name)) {
        const char* old = std::getenv(name.c_str());
        // The value is copied before setenv below, which may invalidate the pointer getenv
        // returned.
        saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) ::setenv(name.c_str(), value->c_str(), 1);
    else ::unsetenv(name.c_str());
}

std::string wholeText(const std::filesystem::path& file) {
    std::stringstream text;
    // A file that is missing or empty adds no characters, so the result is an empty string and not
    // an error.
    text << std::ifstream(file).rdbuf();
    return text.str();
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    // The search moves on by one character, not by the length of `part`, so overlapping matches
    // count: "aa" stands twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
    return found;
}

void leaveDesktopEnvironment(EnvironmentChanges& environment) {
    // Each removal goes through `environment`, so the variables return when the caller's object
    // goes. DISPLAY is left as it is.
    for (const char* name : {"WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                             "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "DBUS_SESSION_BUS_ADDRESS",
                             "SDL_VIDEODRIVER"})
        environment.set(name, std::nullopt);
}

std::string unansweredDisplay() {
    // The error_code overloads make a failed lookup count as absent instead of throwing. Nothing
    // reserves the number: two calls in a row give the same name until a server takes it.
    for (int number = 99;; ++number) {
        const auto n = std::to_string(number);
        std::error_code ec;
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + n, ec) && !std::filesystem::exists("/tmp/.X" + n + "-lock", ec))
            return ":" + n;
    }
}

Outcome runToEnd(const std::vector<std::string>& argv, const std::filesystem::path& folder) {
    Outcome outcome;
    int out[2];
    // The untouched Outcome, status -1 and no output, is also what a failed spawn gives.
    if (::pipe(out) != 0) return outcome;
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    char buffer[4096];
    // The pipe is emptied before the wait, since a child that fills it would block and never exit.
    // The loop ends at end of file, which can only come because this process closed its own write
    // end above.
    for (ssize_t got; pid > 0 && (got = ::read(out[0], buffer, sizeof buffer)) > 0;) outcome.output.append(buffer, got);
    ::close(out[0]);
    int status = 0;
    // A child ended by a signal has no exit status, so the -1 stays.
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    return outcome;
}

namespace {
// What came on `fd` so far, and more of it within a few seconds; false when
// nothing more came.
bool readMore(int fd, std::string& pending) {
    pollfd wait{fd, POLLIN, 0};
    char buffer[4096];
    if (::poll(&wait, 1, 5000) != 1) return false;
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    // poll also reports a peer that hung up. The read then gives 0, which counts as nothing more.
    if (got <= 0) return false;
    pending.append(buffer, static_cast<std::size_t>(got));
    return true;
}

// write may take only part of the data, so the loop goes on from where it stopped. An error ends
// it silently, and the peer then sees a shortened answer or none.
void writeAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = ::write(fd, bytes, size);
        if (put <= 0) return;
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
}

// Lets the client in (SASL, whatever it asks, as a bus does) and answers its
// first message, the "Hello" every client of a bus sends, with a name.
void greet(int fd) {
    std::string pending;
    const std::string okay = "OK 0123456789abcdef0123456789abcdef\r\n";
    for (;;) {
        // One read may bring several lines or half of one, so only text up to a line end is taken
        // and the rest waits in `pending`.
        const auto end = pending.find("\r\n");
        if (end == std::string::npos) {
            if (!readMore(fd, pending)) return;
            continue;
        }
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 2);
        // A D-Bus client sends a single zero byte before its first command, and it arrives glued
        // to that line.
        if (!line.empty() && line.front() == '\0') line.erase(0, 1);
        std::string answer;
        if (line == "BEGIN") break;
        // A bare AUTH asks which mechanisms exist, so the rejection names EXTERNAL. "AUTH
        // EXTERNAL" without an identity is prompted with DATA, and whatever DATA line follows is
        // accepted without a look at its content.
        if (line == "AUTH") answer = "REJECTED EXTERNAL\r\n";
        else if (line.rfind("AUTH EXTERNAL ", 0) == 0 || line.rfind("DATA", 0) == 0) answer = okay;
        else if (line == "AUTH EXTERNAL") answer = "DATA\r\n";
        else if (line == "NEGOTIATE_UNIX_FD") answer = "AGREE_UNIX_FD\r\n";
        else answer = "ERROR\r\n";
        writeAll(fd, answer.data(), answer.size());
    }
    // Bytes that came in together with BEGIN are already the start of the first message and are
    // still in `pending`. Sixteen of them are enough for GLib to work out the message's full
    // length.
    while (pending.size() < 16)
        if (!readMore(fd, pending)) return;
    const gssize needed =
        g_dbus_message_bytes_needed(reinterpret_cast<guchar*>(pending.data()), 16, nullptr);
    if (needed <= 0) return;
    while (pending.size() < static_cast<std::size_t>(needed))
        if (!readMore(fd, pending)) return;
    GDBusMessage* hello = g_dbus_message_new_from_blob(reinterpret_cast<guchar*>(pending.data()), needed,
                                                       G_DBUS_CAPABILITY_FLAGS_NONE, nullptr);
    if (!hello) return;
    GDBusMessage* reply = g_dbus_message_new_method_reply(hello);
    // The message takes over the floating variant, so it needs no unref of its own. Every greeted
    // connection is given the same name.
    g_dbus_message_set_body(reply, g_variant_new("(s)", ":1.1"));
    gsize size = 0;
    if (guchar* blob = g_dbus_message_to_blob(reply, &size, G_DBUS_CAPABILITY_FLAGS_NONE, nullptr)) {
        writeAll(fd, blob, size);
        g_free(blob);
    }
    g_object_unref(reply);
    g_object_unref(hello);
}
}  // namespace

SilentBus::SilentBus(const std::filesystem::path& socket, int greeted) {
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket.c_str());
    // The first failing step ends the constructor with no variable set and no thread running. The
    // destructor copes with that state by checking the thread and each descriptor.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 || ::pipe2(stop_, O_CLOEXEC) != 0)
        return;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socket.string()).c_str(), 1);
    // Clients may connect before this thread runs, because the socket is already listening and the
    // kernel queues them.
    thread_ = std::thread([this, greeted] {
        std::vector<int> taken;
        // Besides the listener the thread watches the stop pipe. It polls without a timeout, so a
        // byte in that pipe is how the destructor wakes it.
        pollfd waits[2] = {{listener_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        while (::poll(waits, 2, -1) >= 0 && !(waits[1].revents & POLLIN)) {
            if (!(waits[0].revents & POLLIN)) continue;
            const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;
            // Greeting runs on this same thread, so later clients queue until it is done, and so
            // does a stop. With `greeted` 1 the first connection compares 0 < 1 and is greeted,
            // the second 1 < 1 and is not. The count rises only after the greeting.
            if (connections_ < greeted) greet(connection);
            taken.push_back(connection);  // held open, from now on never read, never answered
            ++connections_;
        }
        // Closing earlier would show clients a lost connection instead of a bus that keeps quiet.
        for (int connection : taken) ::close(connection);
    });
}

SilentBus::~SilentBus() {
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (thread_.joinable()) {
        char stop = 0;
        [[maybe_unused]] auto sent = ::write(stop_[1], &stop, 1);
        // The thread still uses the listener and the pipe, so they are closed only after it has
        // ended.
        thread_.join();
    }
    for (int fd : {listener_, stop_[0], stop_[1]})
        if (fd >= 0) ::close(fd);
}

DesktopBus::DesktopBus(std::filesystem::path scratch) : scratch_(std::move(scratch)) {
    // A session bus that starts no services: only what the test starts answers on it.
    const auto config = scratch_ / "session-bus.conf";
    // The temporary stream closes at the end of this statement, so the configuration is complete
    // on disk before the daemon is started.
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>"
                             "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\"/>"
                             "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
    // The daemon prints its address once it listens; it stays this process's child.
    int ready[2];
    if (::pipe(ready) != 0) return;
    // --nofork keeps the daemon at the pid spawned here, which the destructor signals. The pipe is
    // made without close-on-exec, so the descriptor number given in --print-address is valid in
    // the child too.
    std::vector<std::string> argv{"dbus-daemon", "--config-file=" + config.string(), "--nofork",
                                  "--print-address=" + std::to_string(ready[1])};
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    if (posix_spawnp(&busPid_, args[0], nullptr, nullptr, args.data(), environ) != 0) busPid_ = -1;
    ::close(ready[1]);
    // The address is read a byte at a time up to the newline, with at most five seconds for each
    // byte. A daemon that dies early gives end of file, as the write end is closed here.
    pollfd wait{ready[0], POLLIN, 0};
    char c = 0;
    while (busPid_ > 0 && ::poll(&wait, 1, 5000) == 1 && ::read(ready[0], &c, 1) == 1 && c != '\n') address_ += c;
    ::close(ready[0]);
    // An empty address is the mark of a bus that did not start; startNotificationServer() checks
    // it.
    if (address_.empty()) return;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
}

DesktopBus::~DesktopBus() {
    // The monitor and the notification server are clients of the bus, and the latter of the
    // display too, so they end before what they connect to.
    monitor_.reset();
    server_.reset();
    display_.reset();
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (busPid_ > 0) {
        ::kill(busPid_, SIGTERM);
        ::waitpid(busPid_, nullptr, 0);
    }
}

bool DesktopBus::startNotificationServer() {
    if (address_.empty() || !VirtualDisplay::available()) return false;
    // The display and the monitor outlive a restart of the notification server. A second monitor
    // would truncate monitor.txt and lose the calls recorded so far.
    if (!display_) {
        display_ = std::make_unique<VirtualDisplay>();
        monitor_ = std::make_unique<Started>(
            std::vector<std::string>{"dbus-monitor", "--address", address_,
                                     "type='method_call',interface='org.freedesktop.Notifications',member='Notify'"},
            std::map<std::string, std::string>{}, scratch_ / "monitor.txt");
    }
    if (display_->name().empty()) return false;
    const auto config = scratch_ / "dunstrc";
    std::ofstream(config) << "";
    server_ = std::make_unique<Started>(std::vector<std::string>{"dunst", "-config", config.string()},
                                        std::map<std::string, std::string>{{"DISPLAY", display_->name()}},
                                        scratch_ / "dunst.txt");
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // After a restart the monitor's NameLost line is already in the file, so only the ownership of
    // the name is still waited for.
    while (std::chrono::steady_clock::now() < giveUp) {
        // The monitor has become one once it lost the name the bus gave it.
        if (serviceOwned() && notifyCalls().find("NameLost") != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

bool DesktopBus::stopNotificationServer() {
    server_.reset();
    // The process is gone by now, but the bus notices the closed connection in its own time, so
    // the name is polled until it is free.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < giveUp) {
        if (!serviceOwned()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

bool DesktopBus::serviceOwned() const {
    auto owned = runProgram({"dbus-send", "--bus=" + address_, "--print-reply", "--dest=org.freedesktop.DBus",
                             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                             "string:org.freedesktop.Notifications"});
    // No output from the query counts as not owned, just like a plain "boolean false".
    return owned && owned->find("boolean true") != std::string::npos;
}

// This is the monitor's raw output, including lines such as NameLost that are not Notify calls, so
// a test should search for its own content.
std::string DesktopBus::notifyCalls() const {
    std::stringstream text;
    text << std::ifstream(scratch_ / "monitor.txt").rdbuf();
    return text.str();
}

MailServer::MailServer(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::filesystem::create_directories(bin());
    std::filesystem::create_directories(folder_ / "received");
}

bool MailServer::start(Answer answer, const std::string& sender) {
    // The old server ends first, so it can't run on beside the new one.
    server_.reset();
    const auto portFile = folder_ / "port";
    // The appearance of this file is the sign that the server is ready; one left from an earlier
    // start would end the wait at once with an old port.
    std::filesystem::remove(portFile);
    server_ = std::make_unique<Started>(std::vector<std::string>{"/usr/bin/python3", DRIVLO_SMTP_SINK, portFile.string(),
                                                                 answer == Answer::Refuse  ? "refuse"
                                                                 : answer == Answer::Defer ? "defer"
                                                                                           : "accept",
                                                                 (folder_ / "received").string()},
                                        std::map<std::string, std::string>{}, folder_ / "smtp.txt");
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(portFile)) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::stringstream port;
    port << std::ifstream(portFile).rdbuf();
    const auto rc = folder_ / "msmtprc";
    // Rewritten at every start because the port may differ. The path of the sendmail script stays
    // the same, so a program set up with it needs no change.
    std::ofstream(rc) << "account default\nhost 127.0.0.1\nport " << port.str() << "\nfrom " << sender
                      << "\nauth off\ntls off\n";
    ::chmod(rc.c_str(), 0600);  // msmtp reads no file others may read
    // exec puts msmtp in place of the shell, so the caller gets msmtp's own exit status, and "$@"
    // hands on the arguments unsplit.
    std::ofstream(sendmail()) << "#!/bin/sh\nexec msmtp -C '" << rc.string() << "' \"$@\"\n";
    ::chmod(sendmail().c_str(), 0700);
    return true;
}

void MailServer::stop() { server_.reset(); }

std::map<std::string, int> MailServer::deliveries() const {
    std::map<std::string, int> counted;
    std::error_code ec;
    // With the error_code a folder that cannot be opened gives an empty range, and so an empty
    // map, instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / "received", ec)) {
        if (entry.path().extension() != ".eml") continue;
        std::ifstream in(entry.path());
        // Only the headers are searched. getline leaves the "\r" of a CRLF line end, so the blank
        // line that closes them may read as "\r" or as empty.
        for (std::string line; std::getline(in, line) && line != "\r" && !line.empty();) {
            std::string name = line.substr(0, line.find(':'));
            // Header names are case-insensitive, so "Message-ID" and "Message-Id" both match.
            std::transform(name.begin(), name.end(), name.begin(), ::tolower);
            if (name != "message-id") continue;
            std::string id = line.substr(line.find(':') + 1);
            // "Message-ID: <a@b>\r" becomes "<a@b>". Two files with that id give a count of 2; a
            // file without the header is not counted.
            std::erase_if(id, [](char c) { return c == ' ' || c == '\r'; });
            ++counted[id];
            break;
        }
    }
    return counted;
}

std::string MailServer::refusals() const {
    std::stringstream text;
    text << std::ifstream(folder_ / "received" / "refusals.txt").rdbuf();
    return text.str();
}

std::string MailServer::log() const {
    std::stringstream text;
    // start() spawns the server with this file as its output and truncates it, so the text covers
    // the latest start only.
    text << std::ifstream(folder_ / "smtp.txt").rdbuf();
    return text.str();
}
