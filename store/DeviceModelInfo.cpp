/*
 * Turns the hardware identifier reported by the device into a readable model name, and copies that
 * name and the system's name into a user profile. The device is asked anew on each call and
 * nothing is cached, so the methods can be called in any order. getDeviceModel searches a fixed
 * table first and falls back to what the device says about itself. setDeviceInfo builds on
 * getDeviceModel and getDeviceSystemName.
 */
#include "store/DeviceModelInfo.h"

#include <string_view>

#include "account/profile/UserProfileData.h"
#include "platform/foundation/DeviceInfoProvider.h"

namespace {
// Both views point at string literals, which live as long as the process, so the table can be
// constexpr and needs no set-up. Several identifiers may share a name ("iPad2,1" to "iPad2,3" are
// all "iPad 2"), so a name does not lead back to one identifier.
struct ModelName {
    std::string_view identifier;
    std::string_view name;
};

// Looked up in this order.
constexpr ModelName kModels[] = {
    {"iPad1,1", "iPad"},
    {"iPad2,1", "iPad 2"}, {"iPad2,2", "iPad 2"}, {"iPad2,3", "iPad 2"},
    {"iPad3,1", "iPad 3"}, {"iPad3,2", "iPad 3"}, {"iPad3,3", "iPad 3"},
    {"iPad3,4", "iPad 4"}, {"iPad3,5", "iPad 4"}, {"iPad3,6", "iPad 4"},
    {"iPad4,1", "iPad Air"}, {"iPad4,2", "iPad Air"}, {"iPad4,3", "iPad Air"},
    {"iPad5,3", "iPad Air2"}, {"iPad5,4", "iPad Air2"},
    {"iPad6,7", "iPad Pro(12.9)"}, {"iPad6,8", "iPad Pro(12.9)"},
    {"iPad6,3", "iPad Pro(9.7)"}, {"iPad6,4", "iPad Pro(9.7)"},
    {"iPad6,11", "iPad 5"}, {"iPad6,12", "iPad 5"},
    {"iPad7,1", "iPad Pro 2nd Gen(12.9)"}, {"iPad7,2", "iPad Pro 2nd Gen(12.9)"},
    {"iPad7,3", "iPad Pro(10.5)"}, {"iPad7,4", "iPad Pro(10.5)"},
    {"iPad7,5", "iPad 6th Gen"}, {"iPad7,6", "iPad 6th Gen"},
    {"iPad8,1", "iPad Pro(11)"}, {"iPad8,2", "iPad Pro(11)"}, {"iPad8,3", "iPad Pro(11)"}, {"iPad8,4", "iPad Pro(11)"},
    {"iPad8,5", "iPad Pro 3rd Gen(12.9)"}, {"iPad8,6", "iPad Pro 3rd Gen(12.9)"},
    {"iPad8,7", "iPad Pro 3rd Gen(12.9)"}, {"iPad8,8", "iPad Pro 3rd Gen(12.9)"},
    {"iPad7,11", "iPad 7th Gen"}, {"iPad7,12", "iPad 7th Gen"},
    {"iPad11,3", "iPad Air3"}, {"iPad11,4", "iPad Air3"},
    {"iPad11,6", "iPad 8th Gen"}, {"iPad11,7", "iPad 8th Gen"},
    {"iPad13,1", "iPad Air4"}, {"iPad13,2", "iPad Air4"},
    {"iPad8,9", "iPad Pro 2nd Gen(11)"}, {"iPad8,10", "iPad Pro 2nd Gen(11)"},
    {"iPad8,11", "iPad Pro 4th Gen(12.9)"}, {"iPad8,12", "iPad Pro 4th Gen(12.9)"},
    {"iPad13,4", "iPad Pro 3rd Gen(11)"}, {"iPad13,5", "iPad Pro 3rd Gen(11)"},
    {"iPad13,6", "iPad Pro 3rd Gen(11)"}, {"iPad13,7", "iPad Pro 3rd Gen(11)"},
    {"iPad13,8", "iPad Pro 5th Gen(12.9)"}, {"iPad13,9", "iPad Pro 5th Gen(12.9)"},
    {"iPad13,10", "iPad Pro 5th Gen(12.9)"}, {"iPad13,11", "iPad Pro 5th Gen(12.9)"},
    {"iPad12,1", "iPad 9th Gen"}, {"iPad12,2", "iPad 9th Gen"},
    {"iPad2,5", "iPad Mini"}, {"iPad2,6", "iPad Mini"}, {"iPad2,7", "iPad Mini"},
    {"iPad4,4", "iPad Mini2"}, {"iPad4,5", "iPad Mini2"}, {"iPad4,6", "iPad Mini2"},
    {"iPad4,7", "iPad Mini3"}, {"iPad4,8", "iPad Mini3"}, {"iPad4,9", "iPad Mini3"},
    {"iPad5,1", "iPad Mini4"}, {"iPad5,2", "iPad Mini4"},
    {"iPad11,1", "iPad Mini5"}, {"iPad11,2", "iPad Mini5"},
    {"iPad14,1", "iPad Mini6"}, {"iPad14,2", "iPad Mini6"},
    {"iPhone3,1", "iPhone 4"}, {"iPhone3,2", "iPhone 4"}, {"iPhone3,3", "iPhone 4"},
    {"iPhone4,1", "iPhone 4s"},
    {"iPhone5,1", "iPhone 5"}, {"iPhone5,2", "iPhone 5"},
    {"iPhone5,3", "iPhone 5c"}, {"iPhone5,4", "iPhone 5c"},
    {"iPhone6,1", "iPhone 5s"}, {"iPhone6,2", "iPhone 5s"},
    {"iPhone7,2", "iPhone 6"},
    {"iPhone7,1", "iPhone 6 Plus"},
    {"iPhone8,1", "iPhone 6s"},
    {"iPhone8,2", "iPhone 6s Plus"},
    {"iPhone8,4", "iPhone SE"},
    {"iPhone9,1", "iPhone 7"}, {"iPhone9,3", "iPhone 7"},
    {"iPhone9,2", "iPhone 7 Plus"}, {"iPhone9,4", "iPhone 7 Plus"},
    {"iPhone10,1", "iPhone 8"}, {"iPhone10,4", "iPhone 8"},
    {"iPhone10,2", "iPhone 8 Plus"}, {"iPhone10,5", "iPhone 8 Plus"},
    {"iPhone10,3", "iPhone X"}, {"iPhone10,6", "iPhone X"},
    {"iPhone11,2", "iPhone XS"},
    {"iPhone11,4", "iPhone XS Max"}, {"iPhone11,6", "iPhone XS Max"},
    {"iPhone11,8", "iPhone XR"},
    {"iPhone12,1", "iPhone 11"},
    {"iPhone12,3", "iPhone 11 Pro"},
    {"iPhone12,5", "iPhone 11 Pro Max"},
    {"iPhone12,8", "iPhone SE 2nd Gen"},
    {"iPhone13,1", "iPhone 12 mini"},
    {"iPhone13,2", "iPhone 12"},
    {"iPhone13,3", "iPhone 12 Pro"},
    {"iPhone13,4", "iPhone 12 Pro Max"},
    {"iPhone14,4", "iPhone 13 mini"},
    {"iPhone14,5", "iPhone 13"},
    {"iPhone14,2", "iPhone 13 Pro"},
    {"iPhone14,3", "iPhone 13 Pro Max"},
    {"iPhone14,6", "iPhone SE 3rd Gen"},
    {"iPhone14,7", "iPhone 14"},
    {"iPhone14,8", "iPhone 14 Plus"},
    {"iPhone15,2", "iPhone 14 Pro"},
    {"iPhone15,3", "iPhone 14 Pro Max"},
    {"iPod4,1", "iPod 4"},
    {"iPod5,1", "iPod 5"},
    {"iPod7,1", "iPod 6"},
    {"iPod9,1", "iPod 7"},
};
}  // namespace

std::string DeviceModelInfo::platform() const { return DeviceInfoProvider::current().machine; }

std::shared_ptr<DeviceModelData> DeviceModelInfo::getDeviceModel() const {
    DeviceInfoProvider device = DeviceInfoProvider::current();
    auto model = std::make_shared<DeviceModelData>();
    // Set before the search, so the caller gets the raw identifier even when the table has no name
    // for it.
    model->deviceModel_ = device.machine;
    for (const ModelName& m : kModels) {
        // The whole identifier must match, including case and comma; a prefix such as "iPad2"
        // finds nothing. The first match ends the search, so a second row with the same identifier
        // would have no effect.
        if (m.identifier == device.machine) {
            model->deviceModelStr_ = m.name;
            return model;
        }
    }
    // Reached only when no row matched. An identifier missing from the table takes the device's
    // own model name if there is one; with an empty name, the idiom alone decides between "iPad"
    // and "iPhone". The name is therefore never left empty by this fallback.
    if (!device.modelName.empty())
        model->deviceModelStr_ = device.modelName;
    else
        model->deviceModelStr_ = device.idiom == DeviceInfoProvider::Idiom::Pad ? "iPad" : "iPhone";
    return model;
}

void DeviceModelInfo::setDeviceInfo(const std::shared_ptr<UserProfileData>& profile) const {
    // Without a profile there is nothing to fill, and the call ends quietly.
    if (!profile) return;
    // Only these two fields change; the rest of the profile stays as it was, and storing it is
    // left to the caller.
    profile->device_type_ = getDeviceModel()->deviceModelStr_;
    profile->device_os_version_ = getDeviceSystemName();
}

// Gives the bare version, whereas setDeviceInfo writes the result of getDeviceSystemName into
// device_os_version_.
std::string DeviceModelInfo::getDeviceOSVersion() const { return DeviceInfoProvider::current().systemVersion; }

std::string DeviceModelInfo::getDeviceSystemName() const {
    const auto device = DeviceInfoProvider::current();
    // The version stands in only for an empty name; the two are not joined. If both are empty, the
    // result is empty.
    return device.systemName.empty() ? device.systemVersion : device.systemName;
}
