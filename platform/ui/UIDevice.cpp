/*
 * Keeps the one device object, built on first use and shared by callers.
 */
#include "platform/ui/UIDevice.h"

UIDevice& UIDevice::currentDevice() {
    static UIDevice device;
    return device;
}
