/*
 * Checks how the device is described to the rest of the program: its model name, its hardware
 * identifier and its system. DeviceModelInfo takes these from the current DeviceInfoProvider,
 * which a test either replaces through useDevice() or clears with std::nullopt to fall back to the
 * real host. The last two tables call the provider's own parsing functions, which turn firmware
 * texts and an os-release file into readable names.
 */
#include <gtest/gtest.h>

#include <string>

#include "account/profile/UserProfileData.h"
#include "platform/foundation/DeviceInfoProvider.h"
#include "store/DeviceModelInfo.h"
#include "tests/support/TestEnvironment.h"

namespace {
using Idiom = DeviceInfoProvider::Idiom;

class DeviceModelInfoTest : public DrivloTest {
protected:
    // Replaces the provider for the whole process, and it stays until the next setCurrent(). No
    // system name is given here, which the last test of this file relies on.
    static void useDevice(const std::string& machine, Idiom idiom, const std::string& version = "17.2") {
        DeviceInfoProvider::setCurrent(DeviceInfoProvider{machine, idiom, version});
    }
};
}  // namespace

TEST_F(DeviceModelInfoTest, IdentifiersNameTheirModels) {
    struct Case {
        std::string machine;
        Idiom idiom;
        std::string name;
    };
    const Case cases[] = {
        {"iPad1,1", Idiom::Pad, "iPad"},
        {"iPad2,3", Idiom::Pad, "iPad 2"},
        {"iPad6,7", Idiom::Pad, "iPad Pro(12.9)"},
        {"iPad6,11", Idiom::Pad, "iPad 5"},
        {"iPad7,11", Idiom::Pad, "iPad 7th Gen"},
        {"iPad8,10", Idiom::Pad, "iPad Pro 2nd Gen(11)"},
        {"iPad13,11", Idiom::Pad, "iPad Pro 5th Gen(12.9)"},
        {"iPad14,2", Idiom::Pad, "iPad Mini6"},
        {"iPhone3,3", Idiom::Phone, "iPhone 4"},
        {"iPhone7,1", Idiom::Phone, "iPhone 6 Plus"},
        {"iPhone7,2", Idiom::Phone, "iPhone 6"},
        {"iPhone10,6", Idiom::Phone, "iPhone X"},
        {"iPhone12,8", Idiom::Phone, "iPhone SE 2nd Gen"},
        {"iPhone14,2", Idiom::Phone, "iPhone 13 Pro"},
        {"iPhone15,3", Idiom::Phone, "iPhone 14 Pro Max"},
        {"iPod9,1", Idiom::Phone, "iPod 7"},
        // The table decides, not the idiom.
        {"iPhone15,2", Idiom::Pad, "iPhone 14 Pro"},
        // Unknown identifiers: the idiom decides, an iPod counts as a phone.
        {"iPad99,1", Idiom::Pad, "iPad"},
        {"iPhone99,1", Idiom::Phone, "iPhone"},
        {"iPod3,1", Idiom::Phone, "iPhone"},
        {"x86_64", Idiom::Phone, "iPhone"},
        {"", Idiom::Pad, "iPad"},
        // Only whole identifiers match.
        {"iPhone15,3 ", Idiom::Phone, "iPhone"},
        {"iphone15,3", Idiom::Phone, "iPhone"},
    };
    for (const Case& c : cases) {
        useDevice(c.machine, c.idiom);
        auto model = DeviceModelInfo().getDeviceModel();
        ASSERT_TRUE(model);
        // The raw identifier is kept beside the readable name even when the table does not know
        // it: "iPad99,1" stays as it is while the name becomes "iPad".
        EXPECT_EQ(model->deviceModel_, c.machine);
        EXPECT_EQ(model->deviceModelStr_, c.name) << c.machine;
    }
}

TEST_F(DeviceModelInfoTest, ThePlatformIsTheHardwareIdentifier) {
    // On the host: uname's machine, named as the machine names itself, never a phone's name.
    DeviceModelInfo info;
    EXPECT_FALSE(info.platform().empty());
    const auto host = DeviceInfoProvider::host();
    EXPECT_FALSE(host.modelName.empty());
    EXPECT_EQ(info.getDeviceModel()->deviceModelStr_, host.modelName);
    // iPhone, iPad and iPod all start with "iP", so a single search rules out the three families.
    EXPECT_EQ(host.modelName.find("iP"), std::string::npos) << host.modelName;

    // The same DeviceModelInfo object is used on both sides of this switch, so it must ask the
    // provider at each call and not keep what it read first.
    useDevice("iPad13,1", Idiom::Pad, "16.4.1");
    EXPECT_EQ(info.platform(), "iPad13,1");
    EXPECT_EQ(info.getDeviceOSVersion(), "16.4.1");
}

TEST_F(DeviceModelInfoTest, SetDeviceInfoFillsTheProfile) {
    useDevice("iPhone14,7", Idiom::Phone, "17.2");
    auto profile = std::make_shared<UserProfileData>();
    // Set beforehand to show that setDeviceInfo() fills the device fields and leaves the others
    // alone.
    profile->email_ = "a@b.c";
    DeviceModelInfo().setDeviceInfo(profile);
    EXPECT_EQ(profile->device_type_, "iPhone 14");
    EXPECT_EQ(profile->device_os_version_, "17.2");
    EXPECT_EQ(profile->email_, "a@b.c");
    DeviceModelInfo().setDeviceInfo(nullptr);  // nothing to fill, nothing breaks

    // On this machine the record names the machine and its system, not a
    // phone's model and the kernel's release.
    DeviceInfoProvider::setCurrent(std::nullopt);
    const auto host = DeviceInfoProvider::host();
    // The profile still holds "iPhone 14" and "17.2" from above, so this also shows that filled
    // fields are overwritten.
    DeviceModelInfo().setDeviceInfo(profile);
    EXPECT_EQ(profile->device_type_, host.modelName);
    EXPECT_EQ(profile->device_os_version_, host.systemName);
    // Guards the comparison above: if the host's name and version were equal, it could not tell
    // which of the two had been stored.
    EXPECT_NE(profile->device_os_version_, host.systemVersion);
}

// What the firmware says names the machine; placeholders boards and virtual
// machines leave there do not.
TEST_F(DeviceModelInfoTest, TheMachineIsNamedAsItsFirmwareNamesIt) {
    struct Case {
        const char* vendor;
        const char* product;
        const char* deviceTree;
        const char* name;
    };
    // Vendor and product are joined unless the product already starts with the vendor, so "Dell
    // Inc." is not repeated. A placeholder is dropped on its own: "To be filled by O.E.M." leaves
    // just "B450M DS3H", while two placeholders leave nothing, and the architecture passed in
    // below gives "Computer (x86_64)".
    const Case cases[] = {
        {"LENOVO", "ThinkPad X1 Carbon Gen 11", "", "LENOVO ThinkPad X1 Carbon Gen 11"},
        {"Dell Inc.", "Dell Inc. XPS 13 9310", "", "Dell Inc. XPS 13 9310"},
        {"QEMU", "Standard PC (Q35 + ICH9, 2009)", "", "QEMU Standard PC (Q35 + ICH9, 2009)"},
        {"To be filled by O.E.M.", "B450M DS3H", "", "B450M DS3H"},
        {"System manufacturer", "System Product Name", "", "Computer (x86_64)"},
        {"", "", "Raspberry Pi 4 Model B Rev 1.4", "Raspberry Pi 4 Model B Rev 1.4"},
        {"", "", "", "Computer (x86_64)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeviceInfoProvider::modelNameFrom(c.vendor, c.product, c.deviceTree, "x86_64"), c.name) << c.product;
}

// The support mail names the system the application runs on as a person
// names it: os-release's PRETTY_NAME, else its NAME and VERSION.
TEST_F(DeviceModelInfoTest, TheSystemIsNamedAsItsOsReleaseFileNamesIt) {
    struct Case {
        const char* osRelease;
        const char* name;
    };
    // PRETTY_NAME wins wherever it stands, even after NAME as in the Arch case, where the escaped
    // quotes are also unescaped and the last line has no newline. The Fedora case skips a comment
    // line, strips single quotes and joins NAME and VERSION with a space. NAME alone is enough for
    // "Alpine".
    const Case cases[] = {
        {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"# a comment\nNAME=Fedora\nVERSION='40 (Workstation Edition)'\n", "Fedora 40 (Workstation Edition)"},
        {"NAME=\"Arch Linux\"\nPRETTY_NAME=\"Arch \\\"rolling\\\" Linux\"", "Arch \"rolling\" Linux"},
        {"NAME=Alpine\n", "Alpine"},
        {"PRETTY_NAME=\nID=unknown\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DeviceInfoProvider::systemNameIn(c.osRelease), c.name) << c.osRelease;

    useDevice("iPhone15,3", Idiom::Phone, "17.2");
    EXPECT_EQ(DeviceModelInfo().getDeviceSystemName(), "17.2") << "a device that gives no name gives its version";
    // Back to the real host, which does have a system name, so the fallback to the version tested
    // just above must no longer apply.
    DeviceInfoProvider::setCurrent(std::nullopt);
    const auto host = DeviceInfoProvider::host();
    EXPECT_FALSE(host.systemName.empty());
    EXPECT_NE(host.systemName, host.systemVersion) << "the kernel's release is not the system's name";
    EXPECT_EQ(DeviceModelInfo().getDeviceSystemName(), host.systemName);
}
