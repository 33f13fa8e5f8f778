#pragma once
#include <optional>
#include <string>

// What the device says about itself. On Linux the host's values stand in:
// uname's machine and release, the machine's name from its firmware and the
// system's name from os-release, on a phone. Tests and the demo set a phone
// or tablet of their choice.
struct DeviceInfoProvider {
    enum class Idiom { Phone, Pad };

    // The hardware identifier ("hw.machine"), such as "iPhone15,3".
    std::string machine;
    Idiom idiom = Idiom::Phone;
    // The operating system's version text.
    std::string systemVersion;
    // The operating system as a person names it ("Debian GNU/Linux 12
    // (bookworm)"); empty where only its version is known.
    std::string systemName = {};
    // The machine as a person names it: its maker's and model's names
    // ("LENOVO ThinkPad X1 Carbon Gen 11"), else "Computer (x86_64)"; empty
    // where only the hardware identifier is known.
    std::string modelName = {};

    // The device set by setCurrent, else host().
    static DeviceInfoProvider current();
    // nullopt goes back to the host's values.
    static void setCurrent(std::optional<DeviceInfoProvider> device);
    static DeviceInfoProvider host();
    // The name an os-release file gives its system (PRETTY_NAME, else NAME
    // and VERSION); empty when it gives none.
    static std::string systemNameIn(const std::string& osRelease);
    // The machine's name from what its firmware says (DMI's vendor and
    // product, or a device tree's model; placeholders left out), else
    // "Computer (<machine>)".
    static std::string modelNameFrom(const std::string& vendor, const std::string& product,
                                     const std::string& deviceTreeModel, const std::string& machine);
};
