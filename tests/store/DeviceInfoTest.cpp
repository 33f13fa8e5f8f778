/*
 * Checks the coarse device type that DeviceInfo derives from the idiom, the screen's height and
 * scale, and the machine identifier. The answer is decided once and kept in a shared instance, so
 * the fixture and the table loop reset that instance whenever a new decision is wanted.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/DeviceInfoProvider.h"
#include "platform/ui/UIScreen.h"
#include "store/DeviceInfo.h"
#include "tests/support/TestEnvironment.h"

namespace {
using Idiom = DeviceInfoProvider::Idiom;

class DeviceInfoTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        DeviceInfo::resetSharedInstance();
    }
    void TearDown() override {
        // The main screen is shared by the whole process, so the bounds and scale set by a test
        // are undone here.
        UIScreen::mainScreen().reset();
        DeviceInfo::resetSharedInstance();
        DrivloTest::TearDown();
    }
};
}  // namespace

TEST_F(DeviceInfoTest, TypeFromIdiomAndScreen) {
    struct Case {
        Idiom idiom;
        double height, scale;
        std::string machine, type;
    };
    // The idiom is looked at before the height: a height of 480 gives "iPad" on a pad and "iPhone"
    // on a phone.
    const Case cases[] = {
        {Idiom::Pad, 480, 2, "iPad7,5", "iPad"},
        {Idiom::Phone, 480, 2, "iPhone4,1", "iPhone"},
        {Idiom::Phone, 568, 2, "iPhone6,1", "iPhone 5"},
        {Idiom::Phone, 667, 2, "iPhone9,1", "iPhone 6"},
        {Idiom::Phone, 812, 3, "iPhone10,3", "iPhone X"},
        {Idiom::Phone, 896, 3, "iPhone11,6", "iPhone XS Max"},
        // Other heights: by scale, then the iPod 5, then "iPhone 6".
        {Idiom::Phone, 844, 3, "iPhone13,2", "iPhone 6 Plus"},
        {Idiom::Phone, 736, 2.1, "iPod5,1", "iPod 5"},
        {Idiom::Phone, 736, 2, "iPhone7,2", "iPhone 6"},
    };
    for (const Case& c : cases) {
        // Without this reset the first case's "iPad" would be returned for all the later ones.
        DeviceInfo::resetSharedInstance();
        DeviceInfoProvider::setCurrent(DeviceInfoProvider{c.machine, c.idiom, "17.0"});
        UIScreen::mainScreen().setBounds(CGRectMake(0, 0, 320, c.height));
        UIScreen::mainScreen().setScale(c.scale);
        EXPECT_EQ(DeviceInfo::getDeviceType(), c.type) << c.height << " " << c.scale << " " << c.machine;
    }
}

TEST_F(DeviceInfoTest, TheTypeIsDecidedOnce) {
    UIScreen::mainScreen().setBounds(CGRectMake(0, 0, 320, 568));
    EXPECT_EQ(DeviceInfo::getDeviceType(), "iPhone 5");
    // A height of 667 would give "iPhone 6" on a fresh instance; the kept "iPhone 5" shows that
    // the screen is not consulted again.
    UIScreen::mainScreen().setBounds(CGRectMake(0, 0, 375, 667));
    EXPECT_EQ(DeviceInfo::getDeviceType(), "iPhone 5");
}
