#include "platform/mail/MailTransport.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/desktop/ProgramRun.h"
#include "platform/mail/MailRefusal.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/net/CloudConfiguration.h"

namespace fs = std::filesystem;

namespace {
// Why `file` cannot be run as the mail program, or nothing when it can.
std::optional<std::string> whyNotRunnable(const fs::path& file) {
    std::error_code ec;
    const auto status = fs::status(file, ec);
    if (!fs::exists(status)) return file.string() + " does not exist";
    if (fs::is_directory(status)) return file.string() + " is a folder";
    if (!fs::is_regular_file(status)) return file.string() + " is not a program";
    if (::access(file.c_str(), X_OK) != 0) return file.string() + ": " + std::strerror(errno);
    return std::nullopt;
}

std::optional<fs::path> findSendmail() {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && !whyNotRunnable(fs::path(folder) / "sendmail")) return fs::path(folder) / "sendmail";
    for (const char* known : {"/usr/sbin/sendmail", "/usr/lib/sendmail"})
        if (!whyNotRunnable(known)) return fs::path(known);
    return std::nullopt;
}
}  // namespace

namespace MailTransport {
Choice choice() {
    Choice chosen;
    chosen.named = CloudConfiguration::value("DRIVLO_MAIL_TRANSPORT", "mail_transport");
    if (chosen.named.empty())
        chosen.named = NSUserDefaults::standardUserDefaults().stringForKey(kSettingsKey).value_or("");
    if (chosen.named.empty()) return chosen;
    if (chosen.named == "sendmail") {
        chosen.program = findSendmail();
        if (!chosen.program) chosen.problem = "no sendmail program on the PATH, in /usr/sbin or in /usr/lib";
    } else if (!fs::path(chosen.named).is_absolute()) {
        chosen.problem = "it is neither \"sendmail\" nor an absolute path";
    } else if (auto why = whyNotRunnable(chosen.named)) {
        chosen.problem = *why;
    } else {
        chosen.program = fs::path(chosen.named);
    }
    return chosen;
}

std::optional<fs::path> program() { return choice().program; }

std::optional<std::string> problem() {
    const auto chosen = choice();
    if (chosen.problem.empty()) return std::nullopt;
    return "The mail program \"" + chosen.named + "\" cannot be run (" + chosen.problem +
           "); mail is kept in the Outbox until it can.";
}

std::chrono::seconds answerWait() {
    constexpr std::chrono::seconds kDefault(120);
    const char* set = std::getenv("DRIVLO_MAIL_WAIT");
    if (!set || !*set) return kDefault;
    char* end = nullptr;
    const long seconds = std::strtol(set, &end, 10);
    return *end == '\0' && seconds > 0 && seconds <= 24 * 3600 ? std::chrono::seconds(seconds) : kDefault;
}

void send(const fs::path& program, int message, Completion completion) {
    // The Outbox keeps the wire's CRLF line ends, which msmtp, Postfix's and
    // Exim's sendmail all read as line ends.
    const auto wait = answerWait();
    ProgramRun::startBounded({program.string(), "-t", "-i"}, message, wait,
                             [wait, completion = std::move(completion)](const ProgramRun::Ended& ended) {
                                 Answer answer;
                                 if (ended.timedOut) {
                                     answer.failure = "the mail program did not answer within " +
                                                      std::to_string(wait.count()) + " seconds";
                                     answer.programFailed = true;
                                 } else if (ended.failure) {
                                     answer.failure = ended.failure;
                                     answer.programFailed = !ended.started;
                                     answer.refused = !answer.programFailed &&
                                                      MailRefusal::forGood(*ended.failure, ended.exitStatus);
                                 }
                                 completion(answer);
                             });
}
}  // namespace MailTransport
