#pragma once
#include <sys/types.h>

#include <filesystem>
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/window/xserver/VirtualDisplay.h"

// A program the test started, ended (SIGTERM, then waited for) when the
// object goes.
class Started {
public:
    // Spawns `argv` (found on the PATH) with this process's environment plus
    // `extra`; its standard output and error go to `output` when named.
    Started(const std::vector<std::string>& argv, const std::map<std::string, std::string>& extra = {},
            const std::filesystem::path& output = {});
    ~Started();
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;
    bool running() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

// Environment variables a case sets (nullopt: unsets), put back as they were
// when the object goes.
class EnvironmentChanges {
public:
    EnvironmentChanges() = default;
    ~EnvironmentChanges();
    EnvironmentChanges(const EnvironmentChanges&) = delete;
    EnvironmentChanges& operator=(const EnvironmentChanges&) = delete;
    void set(const std::string& name, const std::optional<std::string>& value);

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// A file's whole text; empty when it cannot be read.
std::string wholeText(const std::filesystem::path& file);
// How many times `part` stands in `text`.
std::size_t occurrences(const std::string& text, const std::string& part);
// A session without a desktop environment, as the desktop's tools tell one:
// no desktop named, no Wayland, no session bus, no SDL driver forced.
void leaveDesktopEnvironment(EnvironmentChanges& environment);

// What a program run to its end did: its exit status (-1 when it could not
// run or was killed) and what it wrote on its standard output and error.
struct Outcome {
    int status = -1;
    std::string output;
};
// Runs `argv` (found on the PATH) with this process's environment, in
// `folder` when one is named.
Outcome runToEnd(const std::vector<std::string>& argv, const std::filesystem::path& folder = {});

// An X display name no server answers at on this machine (no socket and no
// lock for it), so a program a case starts there finds no display rather
// than another test's or the machine's own X server.
std::string unansweredDisplay();

// A session bus that takes every connection and never answers, named in this
// process's DBUS_SESSION_BUS_ADDRESS while it lives. Its first `greeted`
// connections are let in and have their "Hello" answered, as a bus that
// works; after that nothing on them is read or answered.
class SilentBus {
public:
    explicit SilentBus(const std::filesystem::path& socket, int greeted = 0);
    ~SilentBus();
    SilentBus(const SilentBus&) = delete;
    SilentBus& operator=(const SilentBus&) = delete;
    // How many connections it has taken so far.
    int connections() const { return connections_; }

private:
    int listener_ = -1;
    int stop_[2] = {-1, -1};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

// The machine's mail program as a person sets it up: msmtp, as `sendmail` in
// `folder`/bin, in front of a loopback SMTP server (smtp_sink.py) that saves
// what it takes as <n>.eml in `folder`/received, or refuses every recipient.
class MailServer {
public:
    explicit MailServer(std::filesystem::path folder);
    // What the server answers every recipient (whatever it is, one named
    // "unknown..." is refused for good, 550, and one named "later..." for now, 451).
    enum class Answer { Take, Refuse, Defer };
    // (Re)starts the server, taking or refusing mail; true once it listens.
    // msmtp's settings follow it to its new port; `sender` is their "from".
    bool start(Answer answer, const std::string& sender = "user@localhost");
    bool start(bool refusing, const std::string& sender = "user@localhost") {
        return start(refusing ? Answer::Refuse : Answer::Take, sender);
    }
    // How many times each message (by its Message-Id) was delivered so far.
    std::map<std::string, int> deliveries() const;
    // The refusals so far, one line each: "<code> <recipient>".
    std::string refusals() const;
    // No server: msmtp finds nobody on the port.
    void stop();
    std::filesystem::path bin() const { return folder_ / "bin"; }
    std::filesystem::path sendmail() const { return bin() / "sendmail"; }
    std::filesystem::path received(const std::string& name) const { return folder_ / "received" / name; }
    // What the server wrote on its way.
    std::string log() const;

private:
    std::filesystem::path folder_;
    std::unique_ptr<Started> server_;
};

// A desktop session of the test's own: a private session bus (dbus-daemon),
// named in this process's DBUS_SESSION_BUS_ADDRESS while it lives, and, on
// request, a real notification server (dunst on an X server of its own) with
// dbus-monitor writing the Notify calls it gets to a file.
class DesktopBus {
public:
    explicit DesktopBus(std::filesystem::path scratch);
    ~DesktopBus();
    DesktopBus(const DesktopBus&) = delete;
    DesktopBus& operator=(const DesktopBus&) = delete;

    const std::string& address() const { return address_; }
    // Starts dunst (and, the first time, the monitor); true once the server
    // owns its name on the bus.
    bool startNotificationServer();
    // Ends dunst; true once its name has no owner on the bus.
    bool stopNotificationServer();
    // The Notify calls seen so far, as dbus-monitor printed them.
    std::string notifyCalls() const;

private:
    bool serviceOwned() const;

    std::filesystem::path scratch_;
    std::string address_;
    pid_t busPid_ = -1;
    std::unique_ptr<VirtualDisplay> display_;
    std::unique_ptr<Started> monitor_;
    std::unique_ptr<Started> server_;
};
