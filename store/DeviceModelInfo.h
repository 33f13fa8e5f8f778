#pragma once
#include <memory>
#include <string>

#include "store/DeviceModelData.h"

struct UserProfileData;

// Names the device for the cloud profile and the support mail. Made per use.
class DeviceModelInfo {
public:
    // The hardware identifier ("hw.machine").
    std::string platform() const;
    // The identifier and its model name; an identifier the table does not know
    // is named as the device names itself (this machine: its maker's and
    // model's names), else "iPad" on a tablet and "iPhone" on anything else.
    std::shared_ptr<DeviceModelData> getDeviceModel() const;
    // Sets the profile's device_type_ (model name) and device_os_version_ (the
    // system as a person names it, getDeviceSystemName).
    void setDeviceInfo(const std::shared_ptr<UserProfileData>& profile) const;
    std::string getDeviceOSVersion() const;
    // The operating system as a person names it ("Debian GNU/Linux 12
    // (bookworm)"); a device that gives no name gives its version.
    std::string getDeviceSystemName() const;
};
