#include "platform/mail/MailTransport.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "platform/desktop/ProgramRun.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/net/CloudConfiguration.h"

namespace fs = std::filesystem;

namespace {
bool runnable(const fs::path& file) { return ::access(file.c_str(), X_OK) == 0 && !fs::is_directory(file); }

std::optional<fs::path> findSendmail() {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && runnable(fs::path(folder) / "sendmail")) return fs::path(folder) / "sendmail";
    for (const char* known : {"/usr/sbin/sendmail", "/usr/lib/sendmail"})
        if (runnable(known)) return fs::path(known);
    return std::nullopt;
}
}  // namespace

namespace MailTransport {
std::optional<fs::path> program() {
    std::string named = CloudConfiguration::value("DRIVLO_MAIL_TRANSPORT", "mail_transport");
    if (named.empty()) named = NSUserDefaults::standardUserDefaults().stringForKey(kSettingsKey).value_or("");
    if (named == "sendmail") return findSendmail();
    if (fs::path(named).is_absolute() && runnable(named)) return fs::path(named);
    return std::nullopt;
}

void send(const fs::path& program, const fs::path& file, Completion completion) {
    // The Outbox keeps the wire's CRLF line ends, which msmtp, Postfix's and
    // Exim's sendmail all read as line ends.
    ProgramRun::start({program.string(), "-t", "-i"}, file, std::move(completion));
}
}  // namespace MailTransport
