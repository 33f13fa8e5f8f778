#include "tests/support/TestEnvironment.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/cloud/ASAuthorization.h"
#include "platform/cloud/FIRAnalytics.h"
#include "platform/cloud/FIRAuth.h"
#include "platform/cloud/FIRDatabase.h"
#include "platform/cloud/GIDSignIn.h"
#include "platform/cloud/LocalAuthBackend.h"
#include "platform/foundation/DeviceInfoProvider.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Bundle.h"
#include "platform/location/LocationService.h"
#include "platform/location/UIBackgroundTasks.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/mail/MFMailComposeViewController.h"
#include "platform/maps/CLGeocoder.h"
#include "platform/maps/MKDirections.h"
#include "platform/maps/MapGround.h"
#include "platform/maps/OfflineGeocoder.h"
#include "platform/maps/PlaceNamesLoader.h"
#include "platform/maps/MapTileSource.h"
#include "platform/maps/RoadMapSource.h"
#include "platform/maps/PlaceSearch.h"
#include "platform/net/MailingListKit.h"
#include "platform/media/AVAudioPlayer.h"
#include "platform/media/AVAudioSession.h"
#include "platform/media/AVCaptureDevice.h"
#include "platform/net/FakeNetworkStatus.h"
#include "platform/net/Reachability.h"
#include "platform/notify/UNUserNotificationCenter.h"
#include "platform/ui/SKStoreReviewController.h"
#include "platform/ui/UIAppearance.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIImagePickerController.h"

namespace {
// A few rounds keep the embedded service's password hashes quick; one test
// checks the real count.
constexpr int kTestPasswordIterations = 1000;

// Nobody signed in, an empty database, no events logged.
void resetCloud() {
    FIRAuth::useBackend(std::make_unique<LocalAuthBackend>(LocalAuthBackend::defaultFile(), kTestPasswordIterations));
    FIRDatabase::resetDatabase();
    FIRAnalytics::resetForTesting();
    GIDSignIn::resetSharedInstance();
    ASAuthorizationController::resetForTesting();
    MailingListKit::resetSharedKit();
}
}  // namespace

void DrivloTest::SetUp() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "drivlo-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    home_ = tmpl;
    setenv("DRIVLO_HOME", home_.c_str(), 1);
    // The embedded cloud services, whatever the machine's own cloud configuration says.
    setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
    for (auto name : {"DRIVLO_CLOUD_BACKEND", "DRIVLO_FIREBASE_API_KEY", "DRIVLO_DATABASE_URL",
                      "DRIVLO_MAILING_LIST_URL", "DRIVLO_MAILING_LIST_KEY", "DRIVLO_MAILING_LIST_ID",
                      "DRIVLO_ROUTING_DATA", "DRIVLO_MAP_DATA", "DRIVLO_ROUTING_URL", "DRIVLO_DIRECTIONS_URL", "DRIVLO_MAPS_API_KEY",
                      "DRIVLO_IDENTITY_URL"})
        unsetenv(name);
    clock_ = std::make_shared<VirtualClock>(kStartTime);
    Clock::setCurrent(clock_);
    Clock::setWall(nullptr);
    // Process-wide services are reset here as they appear. The cases of a
    // suite share one process, so none may see what the case before left.
    // A fresh device: no location source, no last fix, no background tasks.
    LocationService::shared().reset();
    UIBackgroundTasks::shared().reset();
    RunLoop::resetMain();
    NSNotificationCenter::resetDefaultCenter();
    NSUserDefaults::resetStandardUserDefaults();
    UIApplication::resetSharedApplication();
    // A phone, whatever device the case before picked.
    UIScreen::mainScreen().reset();
    UIDevice::currentDevice().reset();
    SKStoreReviewController::resetRequestCount();
    MFMailComposeViewController::resetForTesting();
    UNUserNotificationCenter::resetForTesting();
    Bundle::reset();
    CLGeocoder::resetBackend();
    OfflineGeocoder::setKnownPlaces(nullptr);
    MKDirections::resetProvider();
    MapTileSource::setShared(nullptr);
    RoadMapSource::setShared(nullptr);
    MapGround::setPlaceNamesFolder("");
    PlaceNamesLoader::setShared(nullptr);
    PlaceSearch::resetProvider();
    // Online, and no watching of the machine's own network.
    Reachability::setStatusSource(std::make_shared<FakeNetworkStatus>(ReachableViaWiFi));
    UIImagePickerController::resetSourceTypes();
    // The photo picker's file dialog opens in the case's own folder, not the machine's pictures.
    UIImagePickerController::setInitialDirectory(home_);
    installTextMeasurer();
    AVAudioPlayer::resetPlaybackLog();
    AVAudioSession::sharedInstance().reset();
    AVCaptureDevice::resetForTesting();
    // Controls start with the platform's look; start-up applies the common one.
    UIAppearanceRegistry::resetAll();
    resetCloud();
    // Dates are shown in New York, not UTC, so a case that mixes up local and
    // GMT fails here whatever the machine's own zone and language are.
    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("America/New_York"));
    NSLocale::setCurrentLocale(NSLocale::localeWithLocaleIdentifier("en_US_POSIX"));
    DeviceInfoProvider::setCurrent(std::nullopt);
}

void DrivloTest::TearDown() {
    RunLoop::resetMain();
    // No road map's worker outlives the case.
    RoadMapSource::setShared(nullptr);
    // An alert the case left on screen goes with its window, not at exit.
    UIApplication::resetSharedApplication();
    resetCloud();
    Clock::setCurrent(nullptr);
    Clock::setWall(nullptr);
    // Pending settings are written now, into this case's container, not after it is gone.
    NSUserDefaults::resetStandardUserDefaults();
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
}

std::filesystem::path sharedDir() {
    if (const char* s = std::getenv("DRIVLO_SHARED")) return s;
    return std::filesystem::path(__FILE__).parent_path() / "../../../shared";
}

std::string logTextWithoutTimes(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string text;
    for (std::string line; std::getline(in, line);) {
        const auto time = line.find(' ', line.find(' ') + 1);
        text += (time == std::string::npos ? line : line.substr(time + 1)) + "\n";
    }
    return text;
}
