// The settings file as a launch reads it, then one change written back (which
// sets a damaged file aside first).
#include <cstddef>
#include <cstdint>
#include <limits>

#include "fuzz/FuzzScratch.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/NSUserDefaults.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzScratch::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file =
        FuzzScratch::writeInput(Container::preferencesDirectory() / "drivlo.settings.json", data, size);
    NSUserDefaults defaults(file);
    for (const char* key : {"kAppUnitString", "kCurrency", "kAutoDetect", "kMiles", "kAppInstallDate",
                            "kAppReviewReminderArray", "kUserProfileSettings", "kAppLaunchCount"}) {
        (void)defaults.stringForKey(key);
        (void)defaults.boolForKey(key);
        (void)defaults.numberForKey(key);
        (void)defaults.integerForKey(key);
        (void)defaults.dateForKey(key);
        (void)defaults.dataForKey(key);
        (void)defaults.objectForKey(key);
    }
    // Counted on as a launch does: a file may hold the largest count already.
    const auto launches = defaults.integerForKey("kAppLaunchCount");
    if (launches < std::numeric_limits<std::int64_t>::max()) defaults.setInteger("kAppLaunchCount", launches + 1);
    (void)defaults.synchronize();
    return 0;
}
