#include "platform/foundation/DeviceInfoProvider.h"

#include <sys/utsname.h>

#include <mutex>

namespace {
std::mutex& deviceMutex() {
    static std::mutex m;
    return m;
}
std::optional<DeviceInfoProvider>& injectedDevice() {
    static std::optional<DeviceInfoProvider> device;
    return device;
}
}  // namespace

DeviceInfoProvider DeviceInfoProvider::host() {
    DeviceInfoProvider device;
    utsname names{};
    if (uname(&names) == 0) {
        device.machine = names.machine;
        device.systemVersion = names.release;
    }
    return device;
}

DeviceInfoProvider DeviceInfoProvider::current() {
    {
        std::lock_guard lock(deviceMutex());
        if (injectedDevice()) return *injectedDevice();
    }
    return host();
}

void DeviceInfoProvider::setCurrent(std::optional<DeviceInfoProvider> device) {
    std::lock_guard lock(deviceMutex());
    injectedDevice() = std::move(device);
}
