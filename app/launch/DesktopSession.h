#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class DesktopNotices;

// What `drivlo app` takes from the person's desktop session.
namespace DesktopSession {
// The application's icon as a PNG file in the container's caches, drawn from
// the icon set when missing; empty when it cannot be written.
std::filesystem::path applicationIcon();
// The notices of the notification centre shown by the desktop's notification
// service, opening one calling `bringForward` first; nothing (and `*failure`
// says why) when the session has no such service.
std::unique_ptr<DesktopNotices> showNotices(std::function<void()> bringForward, std::string* failure = nullptr);
}  // namespace DesktopSession
