#pragma once
#include <string>

// A device's hardware identifier and its model name.
struct DeviceModelData {
    std::string deviceModel_;     // "iPhone15,3"
    std::string deviceModelStr_;  // "iPhone 14 Pro Max"
};
