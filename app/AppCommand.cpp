#include <cstdio>
#include <memory>

#include "app/Commands.h"
#include "app/launch/AppScreens.h"
#include "app/launch/DrivloAppDelegate.h"
#include "app/launch/RootViewCtrl.h"
#include "app/replay/ReplaySession.h"
#include "platform/location/GpsdFeed.h"
#include "platform/location/LocationService.h"
#include "platform/location/LocationSource.h"
#include "platform/window/ScreenWindow.h"

namespace Commands {
int app(DrivloAppDelegate& delegate, const std::shared_ptr<LocationSource>& source, const std::optional<std::string>& gpsd) {
    std::optional<std::pair<std::string, std::string>> address;
    if (gpsd) {
        address = GpsdFeed::parseAddress(*gpsd);
        if (!address) {
            std::fprintf(stderr, "Not a gpsd address (HOST:PORT): %s\n", gpsd->c_str());
            return 2;
        }
    }
    std::string failure;
    auto window = ScreenWindow::open(failure);
    if (!window) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return 1;
    }
    // The drive goes through the trip screen of the main interface, which a first run
    // shows only once the person has passed onboarding and signed up.
    std::unique_ptr<ReplaySession> session;
    std::unique_ptr<GpsdFeed> feed;
    auto root = delegate.rootController();
    if (!root->started()) std::puts("Onboarding: continue through its pages and sign up to start.");
    root->whenStarted([&] {
        // The location start-up and the tracking objects, with automatic detection on.
        session = std::make_unique<ReplaySession>(AppScreens::tripScreenOf(*root), delegate.tickInitializer());
        if (source) {
            LocationService::shared().setSource(source, ReplayTime::StartingNow);
            std::printf("Replaying %zu fixes at real pace.\n", source->fixes().size());
        } else if (address) {
            feed = std::make_unique<GpsdFeed>(address->first, address->second);
            feed->start();
            std::printf("Reading fixes from gpsd at %s:%s.\n", address->first.c_str(), address->second.c_str());
        }
    });
    window->run();
    if (feed) feed->stop();
    return 0;
}
}  // namespace Commands
