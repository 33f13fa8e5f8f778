/*
 * Sorts the device into a coarse type by idiom, screen height, scale and machine identifier, and
 * keeps the first answer under one mutex until resetSharedInstance clears it.
 */
#include "store/DeviceInfo.h"

#include <mutex>
#include <optional>

#include "platform/foundation/DeviceInfoProvider.h"
#include "platform/ui/UIScreen.h"

namespace {
std::mutex& instanceMutex() {
    static std::mutex m;
    return m;
}
std::optional<std::string>& sharedType() {
    static std::optional<std::string> type;
    return type;
}
}  // namespace

std::string DeviceInfo::getDeviceType() {
    std::lock_guard lock(instanceMutex());
    if (!sharedType()) sharedType() = classify();
    return *sharedType();
}

void DeviceInfo::resetSharedInstance() {
    std::lock_guard lock(instanceMutex());
    sharedType().reset();
}

std::string DeviceInfo::classify() {
    DeviceInfoProvider device = DeviceInfoProvider::current();
    if (device.idiom == DeviceInfoProvider::Idiom::Pad) return "iPad";
    const UIScreen& screen = UIScreen::mainScreen();
    double height = screen.bounds().size.height;
    if (height == 480) return "iPhone";
    if (height == 568) return "iPhone 5";
    if (height == 667) return "iPhone 6";
    if (height == 812) return "iPhone X";
    if (height == 896) return "iPhone XS Max";
    // Exact heights are tested first, so a screen of height 812 and scale 3 is "iPhone X"; only an
    // unlisted height, such as 736 at scale 3, gets here.
    if (screen.scale() > 2.1) return "iPhone 6 Plus";
    if (device.machine == "iPod5,1") return "iPod 5";
    return "iPhone 6";
}
