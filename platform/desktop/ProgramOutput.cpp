/*
 * Collects what a child process writes to its error pipe until it exits, killing it if a deadline
 * passes first, and words how it ended. untilExit runs a private GLib context in which three
 * callbacks share state on its stack: one drains the pipe, one notes the exit, one notes the
 * deadline. Only the exit ends the loop; the end of the pipe does not. howItEnded is for
 * afterwards, once the exit has been collected.
 */
#include "platform/desktop/ProgramOutput.h"

#include <algorithm>

namespace {
struct Reading {
    GPollableInputStream* pipe = nullptr;
    std::string text;
    bool exited = false;
    bool ended = false;  // end of the pipe, or it failed
};

// Takes what the pipe holds now, without waiting; false once it has ended.
bool readAvailable(Reading& reading) {
    char buffer[4096];
    for (;;) {
        GError* error = nullptr;
        const gssize got = g_pollable_input_stream_read_nonblocking(reading.pipe, buffer, sizeof buffer, nullptr, &error);
        if (got > 0) {
            // Past the limit the bytes are still read but dropped, so the program does not block
            // on a full pipe. With room for 100 more, a read of 4096 keeps the first 100.
            const std::size_t room = ProgramOutput::kLongest - std::min(reading.text.size(), ProgramOutput::kLongest);
            reading.text.append(buffer, std::min<std::size_t>(room, static_cast<std::size_t>(got)));
            // A program writing without end must not hold the reader: after
            // the program's exit only what fits is taken.
            if (reading.exited && room == 0) return true;
            continue;
        }
        const bool wouldBlock = got < 0 && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK);
        if (error) g_error_free(error);
        if (wouldBlock) return true;
        reading.ended = true;
        return false;
    }
}

gboolean onReadable(GObject*, gpointer data) {
    // Once the pipe has ended its source is removed; left in place, it would stay ready and spin
    // the loop.
    return readAvailable(*static_cast<Reading*>(data)) ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

gboolean onDeadline(gpointer data) {
    *static_cast<bool*>(data) = true;
    return G_SOURCE_REMOVE;
}

void onExit(GObject* process, GAsyncResult* result, gpointer data) {
    // The error is ignored and the exit noted regardless, because nothing else ends the loop in
    // untilExit.
    g_subprocess_wait_finish(G_SUBPROCESS(process), result, nullptr);
    static_cast<Reading*>(data)->exited = true;
}
}  // namespace

namespace ProgramOutput {
// The process must have been started with its error output piped; the stream belongs to it and is
// not released here.
std::string untilExit(GSubprocess* process, std::optional<std::chrono::steady_clock::time_point> deadline,
                      bool* ended) {
    Reading reading;
    reading.pipe = G_POLLABLE_INPUT_STREAM(g_subprocess_get_stderr_pipe(process));
    // A context of this thread's own: the program's exit and its pipe are
    // watched here, whatever the calling thread's main context does.
    GMainContext* context = g_main_context_new();
    // Must come before the asynchronous wait below, which delivers its callback to the context
    // that is the thread's default when it is called.
    g_main_context_push_thread_default(context);
    GSource* source = g_pollable_input_stream_create_source(reading.pipe, nullptr);
    g_source_set_callback(source, G_SOURCE_FUNC(onReadable), &reading, nullptr);
    g_source_attach(source, context);
    g_subprocess_wait_async(process, nullptr, onExit, &reading);
    bool late = false;
    GSource* timer = nullptr;
    if (deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
        // A deadline already past gives 0, not a negative number that would turn into a huge
        // unsigned wait.
        timer = g_timeout_source_new(static_cast<guint>(std::max<long long>(0, left.count())));
        g_source_set_callback(timer, onDeadline, &late, nullptr);
        g_source_attach(timer, context);
    }
    bool forced = false;
    while (!reading.exited) {
        g_main_context_iteration(context, TRUE);
        // Killing does not end the loop: it goes on until the exit arrives, so the process is
        // reaped. The flag keeps the kill to one.
        if (late && !forced && !reading.exited) {
            g_subprocess_force_exit(process);
            forced = true;
        }
    }
    if (ended) *ended = forced;
    if (timer) {
        g_source_destroy(timer);
        g_source_unref(timer);
    }
    // The exit can be seen before the last output is read, so what is still in the pipe is taken
    // here.
    if (!reading.ended) readAvailable(reading);
    // The sources point at locals of this function, so they are destroyed before it returns.
    g_source_destroy(source);
    g_source_unref(source);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return reading.text;
}

// Needs a process whose exit has been waited for, as GLib has no status before that. One killed at
// the deadline reads "was ended by signal 9".
std::string howItEnded(const std::string& name, GSubprocess* process) {
    if (g_subprocess_get_if_signaled(process))
        return name + " was ended by signal " + std::to_string(g_subprocess_get_term_sig(process));
    if (g_subprocess_get_if_exited(process))
        return name + " exited with status " + std::to_string(g_subprocess_get_exit_status(process));
    return name + " failed";
}
}  // namespace ProgramOutput
