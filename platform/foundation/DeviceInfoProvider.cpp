#include "platform/foundation/DeviceInfoProvider.h"

#include <sys/utsname.h>

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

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

namespace {
// One value of an os-release line: shell-quoted with double or single quotes,
// or bare; backslash escapes in double quotes.
std::string unquoted(const std::string& value) {
    if (value.empty() || (value.front() != '"' && value.front() != '\'')) return value;
    const char quote = value.front();
    std::string text;
    for (std::size_t i = 1; i < value.size() && value[i] != quote; ++i) {
        if (quote == '"' && value[i] == '\\' && i + 1 < value.size()) ++i;
        text += value[i];
    }
    return text;
}

// The first os-release file there is, as the system's own tools look for it.
std::string osReleaseText() {
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream file(path);
        if (!file) continue;
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    return "";
}
}  // namespace

std::string DeviceInfoProvider::systemNameIn(const std::string& osRelease) {
    std::map<std::string, std::string> values;
    std::istringstream lines(osRelease);
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string::npos) continue;
        values[line.substr(0, equals)] = unquoted(line.substr(equals + 1));
    }
    if (!values["PRETTY_NAME"].empty()) return values["PRETTY_NAME"];
    std::string name = values["NAME"];
    if (!name.empty() && !values["VERSION"].empty()) name += " " + values["VERSION"];
    return name;
}

DeviceInfoProvider DeviceInfoProvider::host() {
    DeviceInfoProvider device;
    utsname names{};
    if (uname(&names) == 0) {
        device.machine = names.machine;
        device.systemVersion = names.release;
    }
    // Read once: the system does not change while the process runs.
    static const std::string name = [&names] {
        std::string found = systemNameIn(osReleaseText());
        return found.empty() ? std::string(names.sysname) : found;
    }();
    device.systemName = name;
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
