#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/foundation/RunLoop.h"
#include "platform/notify/UNUserNotificationCenter.h"

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GMainContext GMainContext;
typedef struct _GMainLoop GMainLoop;

// The desktop's own notification service (the freedesktop notification
// interface on the session bus) showing the notices the centre delivers while
// the application runs in a desktop session: the title (the application's
// name when a notice has none), the body and the application's icon. Opening
// a shown notice (its default action) brings the application forward and
// tells the centre's delegate, as a tap does on a phone; the delivered
// notices the application removes are closed there too.
//
// D-Bus replies and signals come on a thread of its own with its own GLib
// main context; what they mean is posted to the main run loop, so the
// centre and the screens are touched only there. The thread is tied to the
// main run loop.
class DesktopNotices {
public:
    struct Options {
        std::string applicationName = "Drivlo";
        // A PNG file, or empty for none.
        std::string iconPath;
        // The desktop entry's name without ".desktop", for the server's grouping.
        std::string desktopEntry = "drivlo";
        // Runs on the main run loop when the person opens a notice, before the centre's delegate hears of it.
        std::function<void()> bringForward;
        // Runs on the main run loop with each notice the service did not take
        // (it went away, refused it, answered wrongly), for the caller to show
        // it as it would without a service. The next notice is offered to the
        // service again, so one that comes back is used.
        std::function<void(const std::shared_ptr<UNNotification>&)> unshown;
    };

    // Shows the centre's notices from now on; nothing (and `*failure` says why)
    // when there is no session bus or no notification service answers on it.
    // The session bus is only the one named by DBUS_SESSION_BUS_ADDRESS or
    // the user's runtime folder: none is started for the application; one
    // that does not answer within a few seconds, at any step, counts as none.
    // A notice the service does not take within ten seconds counts as not taken.
    static std::unique_ptr<DesktopNotices> attach(UNUserNotificationCenter& center, Options options,
                                                  std::string* failure = nullptr);
    // Shows one notice of a process that has no centre (`title` empty: the
    // application's name), waiting no longer than about `timeoutMs` for each
    // step; nothing when the service took it, else why not.
    static std::optional<std::string> showOne(const Options& options, const std::string& title, const std::string& body,
                                              int timeoutMs);
    ~DesktopNotices();
    DesktopNotices(const DesktopNotices&) = delete;
    DesktopNotices& operator=(const DesktopNotices&) = delete;

    // The server's name for the notice shown under this identifier; 0 when none is shown.
    std::uint32_t shownId(const std::string& identifier) const;

private:
    DesktopNotices() = default;
    void show(const std::shared_ptr<UNNotification>& notice);
    void close(const std::vector<std::string>& identifiers);
    void opened(std::uint32_t id, const std::string& action);
    void closed(std::uint32_t id);
    void refused(const std::shared_ptr<UNNotification>& notice, const std::string& why);
    void stopThread();
    // Runs `work` on our thread (GLib's default context there is ours).
    void onBusThread(std::function<void()> work);

    UNUserNotificationCenter* center_ = nullptr;
    Options options_;
    bool markup_ = false;  // the server reads markup in bodies: text is escaped for it
    GDBusConnection* bus_ = nullptr;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::thread thread_;
    std::unique_ptr<RunLoop::WorkerTie> tie_;
    unsigned actionSubscription_ = 0;
    unsigned closedSubscription_ = 0;
    UNUserNotificationCenter::ObserverToken deliveryToken_ = 0;
    // Main run loop only: identifier -> the server's id of the notice it shows.
    std::map<std::string, std::uint32_t> shown_;
    // Ends with this object: replies and signals that arrive later find it gone.
    std::shared_ptr<DesktopNotices*> self_;
};
