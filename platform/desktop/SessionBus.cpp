/*
 * Finds the session bus and opens connections to it that cannot wait forever. hideFromLibraries
 * saves the bus address in a process-wide Hidden before it overwrites the environment variable;
 * address and passToProgram read that saved value from then on. connect starts GLib's asynchronous
 * calls and lets a BoundedWait run a private main context until each has finished or been
 * cancelled by the timer. The connection it returns is then used with addMatch and given back
 * through disconnect.
 */
#include "platform/desktop/SessionBus.h"

#include <gio/gio.h>

#include <cstdlib>
#include <filesystem>

namespace {
// Frees the error, so the caller's pointer is dead afterwards; a null one gives "unknown error".
std::string takeMessage(GError* error) {
    std::string text = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    return text;
}

// One asynchronous call at a time on a context of our own, waited for; the
// timer cancels what has not finished when the time is up.
class BoundedWait {
public:
    explicit BoundedWait(int timeoutMs)
        : context_(g_main_context_new()), cancellable_(g_cancellable_new()), timer_(g_timeout_source_new(timeoutMs)) {
        // Asynchronous GLib calls report to the context that is the thread's default when they
        // start, so those begun while this object lives call back on context_. It must be
        // destroyed on the same thread, which pops the context again.
        g_main_context_push_thread_default(context_);
        g_source_set_callback(
            timer_,
            [](gpointer cancellable) -> gboolean {
                g_cancellable_cancel(G_CANCELLABLE(cancellable));
                return G_SOURCE_REMOVE;
            },
            cancellable_, nullptr);
        g_source_attach(timer_, context_);
    }
    ~BoundedWait() {
        // The timer goes first, since its callback uses the cancellable released below.
        g_source_destroy(timer_);
        g_source_unref(timer_);
        if (result_) g_object_unref(result_);
        g_object_unref(cancellable_);
        g_main_context_pop_thread_default(context_);
        // Runs what is already due without blocking, so nothing ready is left behind when the
        // context is released.
        while (g_main_context_iteration(context_, FALSE)) {
        }
        g_main_context_unref(context_);
    }
    BoundedWait(const BoundedWait&) = delete;
    BoundedWait& operator=(const BoundedWait&) = delete;

    GCancellable* cancellable() const { return cancellable_; }
    // In connect only the timer cancels, so cancelled means out of time. It is not reset: once the
    // time is up, later calls on the same wait fail too.
    bool timedOut() const { return g_cancellable_is_cancelled(cancellable_); }
    // For the call's callback and data.
    static void keep(GObject*, GAsyncResult* result, gpointer self) {
        // GLib drops its own reference after the callback; ours lasts until the next result() or
        // the destructor.
        static_cast<BoundedWait*>(self)->result_ = G_ASYNC_RESULT(g_object_ref(result));
    }
    // The call's result once it has finished (cancelled or not); the caller
    // finishes it before the next call.
    GAsyncResult* result() {
        // The former call's result must go first, or awaited would return it at once. The new one
        // cannot have come yet, as its callback runs only when the context is iterated.
        if (result_) g_object_unref(result_);
        result_ = nullptr;
        return awaited();
    }

private:
    // One turn may serve only the timer or inner steps of the call, hence the loop. It ends
    // because a cancelled call still reports a result.
    GAsyncResult* awaited() {
        while (!result_) g_main_context_iteration(context_, TRUE);
        return result_;
    }

    GMainContext* context_;
    GCancellable* cancellable_;
    GSource* timer_;
    GAsyncResult* result_ = nullptr;
};
}  // namespace

namespace SessionBus {
namespace {
// What the environment named before hideFromLibraries, once it has run.
struct Hidden {
    // Kept apart from `named`, which is empty both before hiding and when the variable was never
    // set.
    bool hidden = false;
    std::optional<std::string> named;
};
Hidden& hidden() {
    static Hidden state;
    return state;
}
}  // namespace

std::string address() {
    const auto& saved = hidden();
    const char* current = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // After hiding, the variable holds only the unusable address, so the saved value decides even
    // when it is empty. With none named and XDG_RUNTIME_DIR at /run/user/1000, an existing socket
    // gives "unix:path=/run/user/1000/bus".
    const std::optional<std::string> named =
        saved.hidden ? saved.named : current ? std::optional<std::string>(current) : std::nullopt;
    if (named && !named->empty()) return *named;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const auto socket = std::filesystem::path(runtime) / "bus";
        std::error_code ec;
        if (std::filesystem::exists(socket, ec)) return "unix:path=" + socket.string();
    }
    return "";
}

void hideFromLibraries() {
    auto& saved = hidden();
    // A second run would save "disabled:" as the session's own address.
    if (saved.hidden) return;
    const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (named) saved.named = named;
    saved.hidden = true;
    // An address of no transport: libdbus refuses it at once, and SDL then never asks again.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

void passToProgram(GSubprocessLauncher* launcher) {
    const auto& saved = hidden();
    if (!saved.hidden) return;
    // The program would otherwise inherit "disabled:"; a variable that was not set before hiding
    // is removed again.
    if (saved.named)
        g_subprocess_launcher_setenv(launcher, "DBUS_SESSION_BUS_ADDRESS", saved.named->c_str(), TRUE);
    else
        g_subprocess_launcher_unsetenv(launcher, "DBUS_SESSION_BUS_ADDRESS");
}

GDBusConnection* connect(const std::string& address, int timeoutMs, std::string* failure) {
    auto fail = [failure](std::string why) -> GDBusConnection* {
        if (failure) *failure = std::move(why);
        return nullptr;
    };
    const std::string late = "it did not answer within " + std::to_string(timeoutMs) + " ms";
    // One timer for both steps: with 1000 ms, an authentication that took 700 leaves 300 for the
    // Hello.
    BoundedWait wait(timeoutMs);
    GError* error = nullptr;
    // Authenticated only: GLib's own greeting of the bus could not be bounded.
    g_dbus_connection_new_for_address(address.c_str(), G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT, nullptr,
                                      wait.cancellable(), BoundedWait::keep, &wait);
    GDBusConnection* bus = g_dbus_connection_new_for_address_finish(wait.result(), &error);
    if (!bus) {
        // Taken even when `late` is reported instead, because this also frees the error.
        const std::string why = takeMessage(error);
        return fail(wait.timedOut() ? late : why);
    }
    // Otherwise GLib would end the whole process when the bus closes the connection.
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    // A bus expects Hello as the first message, and gives the connection its unique name in
    // answer.
    GDBusMessage* hello = g_dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                         "org.freedesktop.DBus", "Hello");
    g_dbus_connection_send_message_with_reply(bus, hello, G_DBUS_SEND_MESSAGE_FLAGS_NONE, timeoutMs, nullptr,
                                              wait.cancellable(), BoundedWait::keep, &wait);
    g_object_unref(hello);
    GDBusMessage* reply = g_dbus_connection_send_message_with_reply_finish(bus, wait.result(), &error);
    // Either no reply came, or the reply is itself an error message; the finish call returns the
    // latter as a normal reply, so it has to be converted.
    std::optional<std::string> refused;
    if (!reply)
        refused = wait.timedOut() ? late : takeMessage(error);
    else if (g_dbus_message_to_gerror(reply, &error))
        refused = takeMessage(error);
    if (reply) g_object_unref(reply);
    if (!refused) return bus;
    disconnect(bus);
    return fail(*refused);
}

void disconnect(GDBusConnection* bus) {
    // Closing only shuts our end: a bus that stopped answering cannot hold it up.
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
}

std::optional<std::string> addMatch(GDBusConnection* bus, const std::string& rule, int timeoutMs) {
    GError* error = nullptr;
    // Unlike the message call in connect, this one turns an error reply into a null result, so one
    // check covers refusal and timeout.
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "AddMatch", g_variant_new("(s)", rule.c_str()),
                                                  nullptr, G_DBUS_CALL_FLAGS_NONE, timeoutMs, nullptr, &error);
    if (!reply) return takeMessage(error);
    g_variant_unref(reply);
    return std::nullopt;
}
}  // namespace SessionBus
