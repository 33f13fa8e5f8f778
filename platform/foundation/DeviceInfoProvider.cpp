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

namespace {
// The first line of a small file of /sys, trimmed; empty when there is none.
std::string firmwareText(const char* path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line, '\n');
    // A device tree's strings end with a NUL.
    line = line.substr(0, line.find('\0'));
    const auto first = line.find_first_not_of(" \t");
    const auto last = line.find_last_not_of(" \t\r");
    return first == std::string::npos ? "" : line.substr(first, last - first + 1);
}

// What boards and virtual machines put where the firmware leaves a name unset.
bool isPlaceholder(const std::string& text) {
    for (const char* unset : {"To be filled by O.E.M.", "To Be Filled By O.E.M.", "System Product Name",
                              "System manufacturer", "Default string", "Not Specified", "Not Applicable", "None",
                              "O.E.M.", "OEM", "Unknown"})
        if (text == unset) return true;
    return text.empty();
}
}  // namespace

std::string DeviceInfoProvider::modelNameFrom(const std::string& vendor, const std::string& product,
                                              const std::string& deviceTreeModel, const std::string& machine) {
    if (!isPlaceholder(product)) {
        // Some makers repeat their name in the product's.
        if (isPlaceholder(vendor) || product.rfind(vendor, 0) == 0) return product;
        return vendor + " " + product;
    }
    if (!isPlaceholder(deviceTreeModel)) return deviceTreeModel;
    return machine.empty() ? "Computer" : "Computer (" + machine + ")";
}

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
    static const std::string model = modelNameFrom(
        firmwareText("/sys/class/dmi/id/sys_vendor"), firmwareText("/sys/class/dmi/id/product_name"),
        firmwareText("/sys/firmware/devicetree/base/model"), device.machine);
    device.modelName = model;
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
