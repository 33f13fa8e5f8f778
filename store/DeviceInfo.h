#pragma once
#include <string>

// A coarse device type from the idiom and the screen height, decided once per
// process on first use.
class DeviceInfo {
public:
    static std::string getDeviceType();
    // Forgets the decision, so the next call looks at the device again (tests).
    static void resetSharedInstance();

private:
    static std::string classify();
};
