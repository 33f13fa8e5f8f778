/*
 * Overrides the main screen's size and scale, and sets the tablet idiom in both UIDevice and
 * DeviceInfoProvider so that the two agree.
 */
#include "app/launch/TabletDevice.h"

#include "platform/foundation/DeviceInfoProvider.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIScreen.h"

void holdAsTablet() {
    UIScreen::mainScreen().setBounds(CGRectMake(0, 0, 1024, 768));
    UIScreen::mainScreen().setScale(2);
    UIDevice::currentDevice().setUserInterfaceIdiom(UIUserInterfaceIdiomPad);
    // Changed on a copy and put back, so the other device details stay as they were.
    auto device = DeviceInfoProvider::current();
    device.idiom = DeviceInfoProvider::Idiom::Pad;
    DeviceInfoProvider::setCurrent(device);
}
