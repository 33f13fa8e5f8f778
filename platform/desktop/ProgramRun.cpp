#include "platform/desktop/ProgramRun.h"

#include <gio/gio.h>

#include <memory>
#include <mutex>
#include <thread>

#include "platform/desktop/ProgramOutput.h"
#include "platform/desktop/SessionBus.h"
#include "platform/foundation/RunLoop.h"

namespace {
class Run {
public:
    static void start(std::vector<std::string> argv, std::optional<std::filesystem::path> input,
                      ProgramRun::Completion completion) {
        auto* run = new Run();
        run->completion_ = std::move(completion);
        run->thread_ = std::thread([run, argv = std::move(argv), input = std::move(input)] {
            auto failure = run->execute(argv, input);
            RunLoop::main().post([run, failure] {
                auto completion = std::move(run->completion_);
                run->tie_.reset();
                run->thread_.join();
                delete run;
                if (completion) completion(failure);
            });
        });
        // The outcome is posted to this thread's run loop: it cannot come before this.
        run->tie_ = RunLoop::main().tieWorker([run] { run->stop(); });
    }

    std::optional<std::string> execute(const std::vector<std::string>& argv,
                                       const std::optional<std::filesystem::path>& input) {
        std::vector<const gchar*> args;
        for (const auto& a : argv) args.push_back(a.c_str());
        args.push_back(nullptr);
        GSubprocessLauncher* launcher = g_subprocess_launcher_new(
            static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDERR_PIPE | G_SUBPROCESS_FLAGS_STDOUT_SILENCE));
        if (input) g_subprocess_launcher_set_stdin_file_path(launcher, input->c_str());
        SessionBus::passToProgram(launcher);
        GError* error = nullptr;
        GSubprocess* process = g_subprocess_launcher_spawnv(launcher, args.data(), &error);
        g_object_unref(launcher);
        std::optional<std::string> failure;
        if (!process) {
            failure = "cannot run " + argv[0] + ": " + (error ? error->message : "");
        } else {
            {
                std::lock_guard lock(mutex_);
                process_ = process;
            }
            const std::string said = ProgramOutput::untilExit(process);
            if (!g_subprocess_get_if_exited(process) || g_subprocess_get_exit_status(process) != 0) {
                std::string reason = said;
                while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
                failure = !reason.empty() ? reason : ProgramOutput::howItEnded(std::filesystem::path(argv[0]).filename().string(), process);
            }
            {
                std::lock_guard lock(mutex_);
                process_ = nullptr;
            }
            g_object_unref(process);
        }
        if (error) g_error_free(error);
        return failure;
    }

private:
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
    ProgramRun::Completion completion_;
};
}  // namespace

namespace ProgramRun {
void start(std::vector<std::string> argv, std::optional<std::filesystem::path> input, Completion completion) {
    if (argv.empty()) return;
    Run::start(std::move(argv), std::move(input), std::move(completion));
}

std::optional<std::string> runToEnd(const std::vector<std::string>& argv) {
    if (argv.empty()) return "no program";
    return Run().execute(argv, std::nullopt);
}
}  // namespace ProgramRun
