/*
 * Connects the application to the desktop it runs on: notices go to the desktop's notification
 * service, and web and mail links go to the person's own programs. The icon file in the
 * container's caches is shared by both ways of showing a notice, but only the running application
 * draws it; the one-off notice uses it if it is there.
 */
#include "app/launch/DesktopSession.h"

#include <cstdlib>

#include "platform/desktop/ProgramRun.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/graphics/UIImage.h"
#include "platform/notify/DesktopNotices.h"
#include "platform/ui/UIApplication.h"
#include "platform/notify/UNUserNotificationCenter.h"

namespace fs = std::filesystem;

namespace {
fs::path iconFile() { return Container::root() / "Library" / "Caches" / "AppIcon.png"; }
}  // namespace

namespace DesktopSession {
fs::path applicationIcon() {
    const fs::path file = iconFile();
    std::error_code ec;
    // A file already there is returned as it is; deleting it makes the next call draw it afresh.
    if (fs::exists(file, ec)) return file;
    auto png = UIImagePNGRepresentation(UIImage::imageNamed("AppIcon"));
    fs::create_directories(file.parent_path(), ec);
    // A failed directory creation is not checked above because it surfaces here as a failed write,
    // giving an empty path.
    if (!png || !NSFileManager::createFileAtPath(file.string(), *png)) return {};
    return file;
}

std::unique_ptr<DesktopNotices> showNotices(std::function<void()> bringForward,
                                            std::function<void(const std::shared_ptr<UNNotification>&)> unshown,
                                            std::string* failure) {
    DesktopNotices::Options options;
    options.iconPath = applicationIcon().string();
    options.bringForward = std::move(bringForward);
    options.unshown = std::move(unshown);
    return DesktopNotices::attach(UNUserNotificationCenter::currentNotificationCenter(), std::move(options), failure);
}

std::optional<std::string> showNotice(const std::string& title, const std::string& body) {
    // Each step's bound: long enough for a server started on demand by the bus.
    constexpr int kStepMs = 3000;
    DesktopNotices::Options options;
    // Only read: the container is another process's.
    const fs::path icon = iconFile();
    std::error_code ec;
    // Without a drawn icon the path keeps its default and the notice is still sent.
    if (fs::is_regular_file(icon, ec)) options.iconPath = icon.string();
    return DesktopNotices::showOne(options, title, body, kStepMs);
}

bool present() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

void openLinksWithDesktop() {
    if (!present()) return;
    UIApplication::sharedApplication().setDesktopURLOpener(
        [](const std::string& url, std::function<void(bool)> completion) {
            const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("mailto:", 0) == 0;
            if (!web) {
                // Reports success through the main run loop instead of calling back from inside
                // the opener.
                RunLoop::main().post([completion = std::move(completion)] { completion(true); });
                return;
            }
            ProgramRun::start({"xdg-open", url}, std::nullopt,
                              [url, completion = std::move(completion)](std::optional<std::string> failure) {
                                  // A failure is logged with the address and then reported as
                                  // false; no failure text means true.
                                  if (failure) SystemLog::writeEachLine("xdg-open " + url + ": ", *failure);
                                  completion(!failure);
                              });
        });
}
}  // namespace DesktopSession
