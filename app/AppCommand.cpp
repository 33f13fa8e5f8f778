#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/Commands.h"
#include "app/launch/AppScreens.h"
#include "app/launch/DesktopSession.h"
#include "app/launch/DrivloAppDelegate.h"
#include "app/launch/RootViewCtrl.h"
#include "platform/foundation/TerminalText.h"
#include "app/replay/WindowDrive.h"
#include "platform/desktop/FileHandOver.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/SystemLog.h"
#include "platform/location/GpsdFeed.h"
#include "platform/location/LocationSource.h"
#include "platform/notify/DesktopNotices.h"
#include "platform/ui/ApplicationDriver.h"
#include "platform/window/ScreenWindow.h"

namespace Commands {
int app(DrivloAppDelegate& delegate, const std::shared_ptr<LocationSource>& source, const std::optional<std::string>& gpsd,
        const std::optional<std::string>& openedFile) {
    std::optional<std::filesystem::path> opened;
    if (openedFile) {
        std::error_code error;
        opened = std::filesystem::absolute(*openedFile, error);
        if (error || !isFileToOpen(*openedFile)) return 2;
    }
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
    // A person at the window sees the notices where the desktop shows them.
    // A notice the service does not take is printed, as without a service.
    std::string noService;
    auto notices = DesktopSession::showNotices([&window] { window->bringForward(); }, printNotice, &noService);
    if (!notices) {
        SystemLog::write("Notices are printed: " + noService);
        printNotices();
    }
    DesktopSession::openLinksWithDesktop();
    // The drive goes through the trip screen of the main interface, which a first run
    // shows only once the person has passed onboarding and signed up.
    std::unique_ptr<WindowDrive> drive;
    auto root = delegate.rootController();
    if (!root->started()) std::puts("Onboarding: continue through its pages and sign up to start.");
    root->whenStarted([&] {
        drive = WindowDrive::begin(AppScreens::tripScreenOf(*root), delegate.tickInitializer(), source, address);
        if (opened) ApplicationDriver::openURL(opened->string());
        if (source)
            std::printf("Replaying %zu fixes at real pace.\n", source->fixes().size());
        else if (address)
            std::printf("Reading fixes from gpsd at %s:%s.\n", address->first.c_str(), address->second.c_str());
    });
    // A file the person opens while the window is open (the desktop runs a
    // second `drivlo open-file`) comes here and is opened as at start.
    std::string noHandOver;
    auto handOver = FileHandOver::listen(
        Container::root(),
        [&window, root](const std::string& path) {
            window->bringForward();
            root->whenStarted([path] { ApplicationDriver::openURL(path); });
        },
        &noHandOver);
    if (!handOver) SystemLog::write("Files opened while the window is open cannot reach it: " + noHandOver);
    window->run();
    handOver.reset();
    drive.reset();
    notices.reset();
    return 0;
}
}  // namespace Commands
