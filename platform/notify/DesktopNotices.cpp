#include "platform/notify/DesktopNotices.h"

#include <gio/gio.h>

#include "platform/desktop/SessionBus.h"
#include "platform/foundation/SystemLog.h"

namespace {
constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// The probe at start-up: long enough for a server started on demand by the bus.
constexpr int kProbeTimeoutMs = 3000;
// How long a shown notice waits for the service to take it before it counts as not taken.
constexpr int kNotifyTimeoutMs = 10000;
// The server's action name for a click on the notice itself.
constexpr const char* kDefaultAction = "default";

std::string takeMessage(GError* error) {
    std::string text = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    return text;
}

struct Reply {
    std::shared_ptr<DesktopNotices*> self;
    std::shared_ptr<UNNotification> notice;
};

// Whether the server reads markup in bodies; nothing (and `*error` is set) when it did not answer in time.
std::optional<bool> readsMarkup(GDBusConnection* bus, int timeoutMs, GError** error) {
    // Asking for the capabilities starts a server the bus knows how to start.
    GVariant* capabilities =
        g_dbus_connection_call_sync(bus, kService, kPath, kInterface, "GetCapabilities", nullptr,
                                    G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, timeoutMs, nullptr, error);
    if (!capabilities) return std::nullopt;
    bool markup = false;
    GVariantIter* names = nullptr;
    const gchar* name = nullptr;
    g_variant_get(capabilities, "(as)", &names);
    while (g_variant_iter_loop(names, "&s", &name))
        if (std::string(name) == "body-markup") markup = true;
    g_variant_iter_free(names);
    g_variant_unref(capabilities);
    return markup;
}

// The Notify call's parameters: the notice opens the application, as a tap
// on it does on a phone; `replaces` is the server's id of the notice it
// takes the place of (0 for none).
GVariant* notifyParameters(const DesktopNotices::Options& options, bool markup, std::uint32_t replaces,
                           const std::string& title, std::string body) {
    const std::string summary = title.empty() ? options.applicationName : title;
    if (markup) {
        gchar* escaped = g_markup_escape_text(body.c_str(), -1);
        body = escaped;
        g_free(escaped);
    }
    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    g_variant_builder_add(&actions, "s", kDefaultAction);
    g_variant_builder_add(&actions, "s", "Open");
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    if (!options.desktopEntry.empty())
        g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(options.desktopEntry.c_str()));
    return g_variant_new("(susssasa{sv}i)", options.applicationName.c_str(), replaces, options.iconPath.c_str(),
                         summary.c_str(), body.c_str(), &actions, &hints, -1);
}

// The session bus, every wait on it bounded; nothing, and `*why` says so, without one.
GDBusConnection* sessionBus(int timeoutMs, std::string* why) {
    const std::string address = SessionBus::address();
    if (address.empty()) {
        *why = "no session bus";
        return nullptr;
    }
    std::string failure;
    GDBusConnection* bus = SessionBus::connect(address, timeoutMs, &failure);
    if (!bus) *why = "no session bus: " + failure;
    return bus;
}

// What a failed start-up call says, and the connection let go.
std::string dropped(GDBusConnection* bus, GError* error) {
    SessionBus::disconnect(bus);
    return takeMessage(error);
}
}  // namespace

std::optional<std::string> DesktopNotices::showOne(const Options& options, const std::string& title,
                                                   const std::string& body, int timeoutMs) {
    std::string why;
    GDBusConnection* bus = sessionBus(timeoutMs, &why);
    if (!bus) return why;
    GError* error = nullptr;
    const auto markup = readsMarkup(bus, timeoutMs, &error);
    if (!markup) return "no notification service: " + dropped(bus, error);
    GVariant* answer = g_dbus_connection_call_sync(bus, kService, kPath, kInterface, "Notify",
                                                   notifyParameters(options, *markup, 0, title, body),
                                                   G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, timeoutMs, nullptr, &error);
    if (!answer) return "the notification service did not take it: " + dropped(bus, error);
    g_variant_unref(answer);
    SessionBus::disconnect(bus);
    return std::nullopt;
}

std::unique_ptr<DesktopNotices> DesktopNotices::attach(UNUserNotificationCenter& center, Options options,
                                                       std::string* failure) {
    auto fail = [&](std::string why) -> std::unique_ptr<DesktopNotices> {
        if (failure) *failure = std::move(why);
        return nullptr;
    };
    // Every call is bounded: a bus may answer the greeting and then stop answering.
    std::string why;
    GDBusConnection* bus = sessionBus(kProbeTimeoutMs, &why);
    if (!bus) return fail(why);
    // The opened and closed notices (our own match rule: the connection is not GLib's bus connection).
    if (auto refused = SessionBus::addMatch(bus, std::string("type='signal',interface='") + kInterface + "',path='" + kPath + "'",
                                            kProbeTimeoutMs)) {
        SessionBus::disconnect(bus);
        return fail("no session bus: " + *refused);
    }
    GError* error = nullptr;
    const auto markup = readsMarkup(bus, kProbeTimeoutMs, &error);
    if (!markup) return fail("no notification service: " + dropped(bus, error));
    std::unique_ptr<DesktopNotices> notices(new DesktopNotices());
    notices->markup_ = *markup;
    notices->center_ = &center;
    notices->options_ = std::move(options);
    notices->bus_ = bus;
    notices->self_ = std::make_shared<DesktopNotices*>(notices.get());
    notices->context_ = g_main_context_new();
    notices->loop_ = g_main_loop_new(notices->context_, FALSE);

    // Signals and replies are dispatched in the context that is the thread's
    // default when they are asked for: ours, run by our thread.
    g_main_context_push_thread_default(notices->context_);
    auto onSignal = [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* member,
                       GVariant* parameters, gpointer data) {
        auto self = *static_cast<std::shared_ptr<DesktopNotices*>*>(data);
        guint32 id = 0;
        std::string action;
        if (std::string(member) == "ActionInvoked" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
            const gchar* name = nullptr;
            g_variant_get(parameters, "(u&s)", &id, &name);
            action = name;
            RunLoop::main().post([self, id, action] {
                if (*self) (*self)->opened(id, action);
            });
        } else if (std::string(member) == "NotificationClosed" &&
                   g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) {
            guint32 reason = 0;
            g_variant_get(parameters, "(uu)", &id, &reason);
            RunLoop::main().post([self, id] {
                if (*self) (*self)->closed(id);
            });
        }
    };
    auto freeSelf = [](gpointer data) { delete static_cast<std::shared_ptr<DesktopNotices*>*>(data); };
    notices->actionSubscription_ = g_dbus_connection_signal_subscribe(
        bus, nullptr, kInterface, "ActionInvoked", kPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE, onSignal,
        new std::shared_ptr<DesktopNotices*>(notices->self_), freeSelf);
    notices->closedSubscription_ = g_dbus_connection_signal_subscribe(
        bus, nullptr, kInterface, "NotificationClosed", kPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE, onSignal,
        new std::shared_ptr<DesktopNotices*>(notices->self_), freeSelf);
    g_main_context_pop_thread_default(notices->context_);

    notices->thread_ = std::thread([context = notices->context_, loop = notices->loop_] {
        g_main_context_push_thread_default(context);
        g_main_loop_run(loop);
        g_main_context_pop_thread_default(context);
    });
    DesktopNotices* raw = notices.get();
    notices->tie_ = RunLoop::main().tieWorker([raw] { raw->stopThread(); });
    notices->deliveryToken_ =
        center.addDeliveryObserver([raw](const std::shared_ptr<UNNotification>& notice) { raw->show(notice); });
    center.setWithdrawalObserver([raw](const std::vector<std::string>& identifiers) { raw->close(identifiers); });
    return notices;
}

DesktopNotices::~DesktopNotices() {
    *self_ = nullptr;
    center_->removeDeliveryObserver(deliveryToken_);
    center_->setWithdrawalObserver(nullptr);
    tie_.reset();
    stopThread();
    g_dbus_connection_signal_unsubscribe(bus_, actionSubscription_);
    g_dbus_connection_signal_unsubscribe(bus_, closedSubscription_);
    // Sends what is still queued (a last close) before the connection goes.
    g_dbus_connection_flush_sync(bus_, nullptr, nullptr);
    g_object_unref(bus_);
    // Releasing the subscriptions' data may need a turn of their context.
    while (g_main_context_iteration(context_, FALSE)) {
    }
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
}

void DesktopNotices::stopThread() {
    if (!thread_.joinable()) return;
    g_main_loop_quit(loop_);
    thread_.join();
}

std::uint32_t DesktopNotices::shownId(const std::string& identifier) const {
    auto it = shown_.find(identifier);
    return it == shown_.end() ? 0 : it->second;
}

void DesktopNotices::show(const std::shared_ptr<UNNotification>& notice) {
    const auto& content = notice->request->content();
    GVariant* parameters =
        notifyParameters(options_, markup_, shownId(notice->request->identifier()), content.title, content.body);

    // Asked from our thread, whose default context is ours, so the reply comes there.
    auto* reply = new Reply{self_, notice};
    onBusThread([bus = bus_, parameters, reply] {
        g_dbus_connection_call(
            bus, kService, kPath, kInterface, "Notify", parameters, G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, kNotifyTimeoutMs,
            nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                std::unique_ptr<Reply> reply(static_cast<Reply*>(data));
                GError* error = nullptr;
                GVariant* answer = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
                if (!answer) {
                    RunLoop::main().post([self = reply->self, notice = reply->notice, why = takeMessage(error)] {
                        if (*self) (*self)->refused(notice, why);
                    });
                    return;
                }
                guint32 id = 0;
                g_variant_get(answer, "(u)", &id);
                g_variant_unref(answer);
                RunLoop::main().post([self = reply->self, identifier = reply->notice->request->identifier(), id] {
                    if (*self) (*self)->shown_[identifier] = id;
                });
            },
            reply);
    });
}

void DesktopNotices::refused(const std::shared_ptr<UNNotification>& notice, const std::string& why) {
    SystemLog::write("DesktopNotices: the notification service did not take the notice \"" +
                     notice->request->identifier() + "\": " + why);
    // What the service showed under this identifier is not to be replaced or closed there any more.
    shown_.erase(notice->request->identifier());
    if (options_.unshown) options_.unshown(notice);
}

void DesktopNotices::onBusThread(std::function<void()> work) {
    g_main_context_invoke_full(
        context_, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(work)), [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

void DesktopNotices::close(const std::vector<std::string>& identifiers) {
    for (const auto& identifier : identifiers) {
        auto it = shown_.find(identifier);
        if (it == shown_.end()) continue;
        g_dbus_connection_call(bus_, kService, kPath, kInterface, "CloseNotification",
                               g_variant_new("(u)", it->second), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, -1,
                               nullptr, nullptr, nullptr);
        shown_.erase(it);
    }
}

void DesktopNotices::opened(std::uint32_t id, const std::string& action) {
    if (action != kDefaultAction) return;
    for (const auto& [identifier, shown] : shown_) {
        if (shown != id) continue;
        const std::string found = identifier;  // the delegate may change what is shown
        if (options_.bringForward) options_.bringForward();
        center_->openDeliveredNotification(found);
        return;
    }
}

void DesktopNotices::closed(std::uint32_t id) {
    std::erase_if(shown_, [id](const auto& entry) { return entry.second == id; });
}
