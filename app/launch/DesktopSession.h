#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class DesktopNotices;
class UNNotification;

// What `drivlo app` takes from the person's desktop session.
namespace DesktopSession {
// The application's icon as a PNG file in the container's caches, drawn from
// the icon set when missing; empty when it cannot be written.
std::filesystem::path applicationIcon();
// The notices of the notification centre shown by the desktop's notification
// service, opening one calling `bringForward` first, and each notice the
// service does not take (gone, refusing) handed to `unshown`; nothing (and
// `*failure` says why) when the session has no such service.
std::unique_ptr<DesktopNotices> showNotices(std::function<void()> bringForward,
                                            std::function<void(const std::shared_ptr<UNNotification>&)> unshown,
                                            std::string* failure = nullptr);
// One notice on the desktop from a process that has not launched the
// application (its container is another's), with the icon when one was
// drawn; each step bounded. Nothing when the service took it, else why not.
std::optional<std::string> showNotice(const std::string& title, const std::string& body);
// Whether a desktop session is there to show what the application hands it
// (DISPLAY or WAYLAND_DISPLAY is set).
bool present();
// Web and mail addresses the application opens go to the person's own
// programs through `xdg-open` when a desktop session is present; other
// addresses (the phone's settings pages) stay recorded only, as without one.
void openLinksWithDesktop();
}  // namespace DesktopSession
