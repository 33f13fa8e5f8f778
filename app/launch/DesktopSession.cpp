#include "app/launch/DesktopSession.h"

#include "platform/foundation/Container.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/graphics/UIImage.h"
#include "platform/notify/DesktopNotices.h"
#include "platform/notify/UNUserNotificationCenter.h"

namespace fs = std::filesystem;

namespace DesktopSession {
fs::path applicationIcon() {
    const fs::path folder = Container::root() / "Library" / "Caches";
    const fs::path file = folder / "AppIcon.png";
    std::error_code ec;
    if (fs::exists(file, ec)) return file;
    auto png = UIImagePNGRepresentation(UIImage::imageNamed("AppIcon"));
    fs::create_directories(folder, ec);
    if (!png || !NSFileManager::createFileAtPath(file.string(), *png)) return {};
    return file;
}

std::unique_ptr<DesktopNotices> showNotices(std::function<void()> bringForward, std::string* failure) {
    DesktopNotices::Options options;
    options.iconPath = applicationIcon().string();
    options.bringForward = std::move(bringForward);
    return DesktopNotices::attach(UNUserNotificationCenter::currentNotificationCenter(), std::move(options), failure);
}
}  // namespace DesktopSession
