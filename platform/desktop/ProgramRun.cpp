/*
 * Spawns a program with its standard error piped, waits for it and turns its end into a
 * ProgramRun::Ended. For start and startBounded a Run on the heap does this on its own worker
 * thread, then posts the outcome to the main run loop, where the Run is deleted and the caller's
 * completion called. runToEnd uses the same execute on the calling thread, with no worker or tie.
 * The worker and stop, which the run loop's tie calls, share process_ under mutex_.
 */
#include "platform/desktop/ProgramRun.h"

#include <gio/gio.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <thread>

#include "platform/desktop/ProgramOutput.h"
#include "platform/desktop/SessionBus.h"
#include "platform/foundation/RunLoop.h"

namespace {
// What the program reads: a file by its path, or a descriptor already open.
struct Input {
    std::optional<std::filesystem::path> file;
    // Below 0 means none; execute gives any other to the launcher, which then owns and closes it.
    int descriptor = -1;
};

class Run {
public:
    static void start(std::vector<std::string> argv, Input input,
                      std::optional<std::chrono::steady_clock::duration> wait,
                      std::function<void(const ProgramRun::Ended&)> completion) {
        auto* run = new Run();
        run->completion_ = std::move(completion);
        run->thread_ = std::thread([run, argv = std::move(argv), input = std::move(input), wait] {
            auto ended = run->execute(argv, input, wait);
            RunLoop::main().post([run, ended] {
                // The completion is moved out because the Run is gone by the time it is called.
                // The tie goes before the join and the delete, so stop cannot be called on a
                // deleted Run.
                auto completion = std::move(run->completion_);
                run->tie_.reset();
                run->thread_.join();
                delete run;
                if (completion) completion(ended);
            });
        });
        // The outcome is posted to this thread's run loop: it cannot come before this.
        run->tie_ = RunLoop::main().tieWorker([run] { run->stop(); });
    }

    ProgramRun::Ended execute(const std::vector<std::string>& argv, const Input& input,
                              std::optional<std::chrono::steady_clock::duration> wait) {
        // Borrowed pointers into argv, closed by the null that spawnv needs; argv must outlive the
        // spawn.
        std::vector<const gchar*> args;
        for (const auto& a : argv) args.push_back(a.c_str());
        args.push_back(nullptr);
        GSubprocessLauncher* launcher = g_subprocess_launcher_new(
            static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDERR_PIPE | G_SUBPROCESS_FLAGS_STDOUT_SILENCE));
        if (input.file) g_subprocess_launcher_set_stdin_file_path(launcher, input.file->c_str());
        if (input.descriptor >= 0) g_subprocess_launcher_take_stdin_fd(launcher, input.descriptor);
        SessionBus::passToProgram(launcher);
        GError* error = nullptr;
        // Taken before the spawn, so the time spent starting the program counts towards `wait`.
        const auto started = std::chrono::steady_clock::now();
        GSubprocess* process = g_subprocess_launcher_spawnv(launcher, args.data(), &error);
        g_object_unref(launcher);
        ProgramRun::Ended ended;
        if (!process) {
            ended.failure = "cannot run " + argv[0] + ": " + (error ? error->message : "");
        } else {
            ended.started = true;
            {
                // From here on stop can end the program.
                std::lock_guard lock(mutex_);
                process_ = process;
            }
            std::optional<std::chrono::steady_clock::time_point> deadline;
            if (wait) deadline = started + *wait;
            const std::string said = ProgramOutput::untilExit(process, deadline, &ended.timedOut);
            if (g_subprocess_get_if_exited(process)) ended.exitStatus = g_subprocess_get_exit_status(process);
            // Also true after a signal, when the status is still -1. A program that exits with 3
            // after writing "no such file\n" fails with "no such file"; a silent /usr/bin/xdg-open
            // gives "xdg-open exited with status 3".
            if (ended.exitStatus != 0) {
                std::string reason = said;
                while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
                ended.failure = !reason.empty() ? reason : ProgramOutput::howItEnded(std::filesystem::path(argv[0]).filename().string(), process);
            }
            {
                // Cleared before the unref, so stop never reaches a released process.
                std::lock_guard lock(mutex_);
                process_ = nullptr;
            }
            g_object_unref(process);
        }
        if (error) g_error_free(error);
        return ended;
    }

private:
    void stop() {
        {
            std::lock_guard lock(mutex_);
            if (process_) g_subprocess_force_exit(process_);
        }
        // Joined outside the lock: execute takes mutex_ to clear process_, and holding it here
        // would deadlock.
        if (thread_.joinable()) thread_.join();
    }

    std::mutex mutex_;
    GSubprocess* process_ = nullptr;
    std::thread thread_;
    std::unique_ptr<RunLoop::WorkerTie> tie_;
    std::function<void(const ProgramRun::Ended&)> completion_;
};
}  // namespace

namespace ProgramRun {
void start(std::vector<std::string> argv, std::optional<std::filesystem::path> input, Completion completion) {
    if (argv.empty()) return;
    Run::start(std::move(argv), Input{std::move(input), -1}, std::nullopt,
               [completion = std::move(completion)](const Ended& ended) {
                   if (completion) completion(ended.failure);
               });
}

std::optional<std::string> runToEnd(const std::vector<std::string>& argv) {
    if (argv.empty()) return "no program";
    return Run().execute(argv, Input{}, std::nullopt).failure;
}

void startBounded(std::vector<std::string> argv, int input, std::chrono::steady_clock::duration wait,
                  std::function<void(const Ended&)> completion) {
    if (argv.empty()) {
        // The descriptor was handed over to us, so it is closed even when nothing is run.
        if (input >= 0) ::close(input);
        return;
    }
    Run::start(std::move(argv), Input{std::nullopt, input}, wait, std::move(completion));
}
}  // namespace ProgramRun
