#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// Sending mail off this machine, which its owner switches on: the mail
// transfer agent's conventional `sendmail` program (msmtp, Postfix and Exim
// all provide one) takes each sent message. Off by default: mail then stays
// in the container's Outbox.
//
// Switched on by "sendmail" (the program found on the PATH, else in /usr/sbin
// or /usr/lib), or the absolute path of a sendmail-compatible program, in
// DRIVLO_MAIL_TRANSPORT or `mail_transport` of the services file, else in the
// settings key "kMailTransport". Read on every send.
namespace MailTransport {
inline constexpr const char* kSettingsKey = "kMailTransport";
// What the machine's owner chose: nothing named (sending is off), a program
// that can be run, or a name that cannot be (`problem` says why).
struct Choice {
    std::string named;
    std::optional<std::filesystem::path> program;
    std::string problem;
    bool off() const { return named.empty(); }
};
Choice choice();
// The program a sent message goes to; nothing when sending is off or the
// program named cannot be run.
std::optional<std::filesystem::path> program();
// One line for the person when a program is named that cannot be run, said
// at start; nothing when sending is off or the program can be run.
std::optional<std::string> problem();
// What came of a hand-off.
struct Answer {
    // Nothing when the program took the message, else why not.
    std::optional<std::string> failure;
    // Refused for good (MailRefusal): sending it again changes nothing.
    bool refused = false;
    // The program itself failed, whatever the message: it could not be run,
    // or it did not answer in time and was ended.
    bool programFailed = false;
};
using Completion = std::function<void(const Answer& answer)>;
// How long the mail program is given to answer: two minutes, far beyond a
// mail server's own time-outs, so only a program that hangs reaches it;
// DRIVLO_MAIL_WAIT (seconds) sets another.
std::chrono::seconds answerWait();
// Hands the RFC 5322 message open as `message` (a descriptor, taken over) to
// `program` ("-t -i": the recipients are read from its headers, a line of one
// dot does not end it), on a worker thread tied to the main run loop;
// `completion` runs on the main run loop once the program itself has exited,
// or once it has been ended for not answering within answerWait().
void send(const std::filesystem::path& program, int message, Completion completion);
}  // namespace MailTransport
