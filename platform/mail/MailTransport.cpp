#include "platform/mail/MailTransport.h"

#include <gio/gio.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/RunLoop.h"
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

// The message with the line ends a local mail program reads (the Outbox keeps
// the wire's CRLF): a copy beside it, removed by the caller.
std::optional<fs::path> withUnixLineEnds(const fs::path& file) {
    fs::path copy = file;
    copy += ".lf";
    std::ifstream in(file, std::ios::binary);
    std::ofstream out(copy, std::ios::binary | std::ios::trunc);
    if (!in || !out) return std::nullopt;
    char c = 0;
    bool carriage = false;
    std::string buffer;
    while (in.get(c)) {
        if (carriage && c != '\n') buffer += '\r';
        carriage = c == '\r';
        if (!carriage) buffer += c;
        if (buffer.size() >= 65536) {
            out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            buffer.clear();
        }
    }
    if (carriage) buffer += '\r';
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    out.close();
    if (!out) {
        std::error_code ec;
        fs::remove(copy, ec);
        return std::nullopt;
    }
    return copy;
}

// One message on its way: the program's run on a thread of its own. The run
// loop's closing ends the program and waits for the thread.
class HandOff {
public:
    static void start(const fs::path& program, const fs::path& file, MailTransport::Completion completion) {
        auto* handOff = new HandOff();
        handOff->completion_ = std::move(completion);
        handOff->thread_ = std::thread([handOff, program, file] { handOff->run(program, file); });
        handOff->tie_ = RunLoop::main().tieWorker([handOff] { handOff->stop(); });
    }

private:
    void run(const fs::path& program, const fs::path& message) {
        std::optional<std::string> failure = handOver(program, message);
        RunLoop::main().post([this, failure] {
            auto completion = std::move(completion_);
            tie_.reset();
            if (thread_.joinable()) thread_.join();
            delete this;
            if (completion) completion(failure);
        });
    }

    std::optional<std::string> handOver(const fs::path& program, const fs::path& message) {
        const auto file = withUnixLineEnds(message);
        if (!file) return "cannot read the message " + message.string();
        std::optional<std::string> failure;
        GError* error = nullptr;
        GSubprocessLauncher* launcher = g_subprocess_launcher_new(
            static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDERR_PIPE | G_SUBPROCESS_FLAGS_STDOUT_SILENCE));
        g_subprocess_launcher_set_stdin_file_path(launcher, file->c_str());
        GSubprocess* process = g_subprocess_launcher_spawn(launcher, &error, program.c_str(), "-t", "-i", nullptr);
        g_object_unref(launcher);
        if (!process) {
            failure = std::string("cannot run ") + program.string() + ": " + (error ? error->message : "");
        } else {
            {
                std::lock_guard lock(mutex_);
                process_ = process;
            }
            gchar* errors = nullptr;
            if (!g_subprocess_communicate_utf8(process, nullptr, nullptr, nullptr, &errors, &error)) {
                failure = std::string(program.filename()) + ": " + (error ? error->message : "");
            } else if (!g_subprocess_get_successful(process)) {
                std::string said = errors ? errors : "";
                while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
                failure = said.empty() ? program.filename().string() + " did not take the message" : said;
            }
            g_free(errors);
            {
                std::lock_guard lock(mutex_);
                process_ = nullptr;
            }
            g_object_unref(process);
        }
        if (error) g_error_free(error);
        std::error_code ec;
        fs::remove(*file, ec);
        return failure;
    }

    void stop() {
        {
            std::lock_guard lock(mutex_);
            if (process_) g_subprocess_force_exit(process_);
        }
        if (thread_.joinable()) thread_.join();
    }

    std::mutex mutex_;
    GSubprocess* process_ = nullptr;
    std::thread thread_;
    std::unique_ptr<RunLoop::WorkerTie> tie_;
    MailTransport::Completion completion_;
};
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
    HandOff::start(program, file, std::move(completion));
}
}  // namespace MailTransport
