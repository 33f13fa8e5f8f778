// The application's main job. Without arguments it replays a sample morning
// drive on a virtual clock (minutes of driving take seconds), prints the notices
// and the trips the application recorded, and writes the PDF and CSV reports of
// that day. Other commands replay a GPX track, mail a backup, open a file or
// show the application in a window.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/launch/DrivloAppDelegate.h"
#include "app/launch/TabletDevice.h"
#include "app/ScreenText.h"
#include "platform/foundation/TerminalText.h"
#include "platform/data/NSPersistentContainer.h"
#include "platform/desktop/SessionBus.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/ContainerLock.h"
#include "platform/foundation/ContainerPrivacy.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/UserNotice.h"
#include "platform/graphics/Bundle.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/location/LocationService.h"
#include "platform/location/LocationSource.h"
#include "platform/mail/MailTransport.h"
#include "platform/maps/CLGeocoder.h"
#include "platform/maps/MapGround.h"
#include "platform/maps/OfflineGeocoder.h"
#include "platform/maps/PlaceNamesLoader.h"
#include "platform/net/CloudAddresses.h"
#include "platform/notify/UNUserNotificationCenter.h"
#include "platform/ui/ApplicationDriver.h"
#include "platform/ui/UIApplication.h"
#include "shell/settings/MileageSettingsViewCtrl.h"
#include "store/AppDelegateStore.h"
#include "store/TableSupport.h"
#include "store/logging/FileLogger.h"

namespace {
const char* kUsage =
    "usage: drivlo [--real-time]                 replay the sample drive, list its trips, write its reports\n"
    "       drivlo replay FILE.gpx [--real-time] the same with a recorded GPX track\n"
    "       drivlo backup                        mail a backup of the store to the signed-in address\n"
    "       drivlo open-file FILE --yes|--no     open a file with the application and answer its question\n"
    "       drivlo open-file FILE                the same in the window, where the person answers it\n"
    "       drivlo install-desktop               install the desktop entry that opens backups (*.dlb)\n"
    "       drivlo verify-email CODE             confirm the account's address with the code mailed to it\n"
    "       drivlo app [--replay FILE.gpx | --gpsd HOST:PORT] [--show-hidden] [--tablet]\n"
    "                                            show the application in a window, driven by a GPX track\n"
    "                                            at real pace or by gpsd; --show-hidden adds the settings'\n"
    "                                            diagnostic section (the log details); --tablet shows it\n"
    "                                            as on a tablet, a side menu beside the chosen page\n";

struct Arguments {
    std::string command = "replay";
    std::optional<std::string> file;
    bool realTime = false;
    bool showHidden = false;
    bool tablet = false;
    std::optional<bool> answer;
    std::optional<std::string> replayFile;
    std::optional<std::string> gpsd;
};

std::optional<Arguments> parse(int argc, char** argv) {
    Arguments arguments;
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--real-time") arguments.realTime = true;
        else if (word == "--yes") arguments.answer = true;
        else if (word == "--no") arguments.answer = false;
        else if (word == "--show-hidden") arguments.showHidden = true;
        else if (word == "--tablet") arguments.tablet = true;
        else if (word == "--replay" || word == "--gpsd") {
            if (i + 1 >= argc) return std::nullopt;
            (word == "--replay" ? arguments.replayFile : arguments.gpsd) = argv[++i];
        }
        else if (word.rfind("--", 0) == 0) return std::nullopt;
        else words.push_back(word);
    }
    if (!words.empty()) arguments.command = words[0];
    if (words.size() > 2) return std::nullopt;
    if (words.size() == 2) arguments.file = words[1];
    if (arguments.command == "open-file" && !arguments.file) return std::nullopt;
    if (arguments.command == "install-desktop" && arguments.file) return std::nullopt;
    if (arguments.command == "verify-email" && !arguments.file) return std::nullopt;
    if (arguments.command != "open-file" && arguments.answer) return std::nullopt;
    if (arguments.command != "replay" && arguments.realTime) return std::nullopt;
    if ((arguments.command == "backup" || arguments.command == "app") && arguments.file) return std::nullopt;
    if (arguments.command != "app" && (arguments.replayFile || arguments.gpsd)) return std::nullopt;
    if (arguments.replayFile && arguments.gpsd) return std::nullopt;
    if (arguments.command != "app" && (arguments.showHidden || arguments.tablet)) return std::nullopt;
    if (arguments.command != "replay" && arguments.command != "backup" && arguments.command != "open-file" &&
        arguments.command != "app" && arguments.command != "verify-email" && arguments.command != "install-desktop")
        return std::nullopt;
    return arguments;
}

void printFiles(const DrivloAppDelegate& app) {
    std::printf("Drivlo container: %s\n", Container::root().c_str());
    // SQLite removes the "-wal" and "-shm" companions when the store closes, so
    // they are listed while it is open.
    auto container = app.store()->persistentContainer();
    for (const char* suffix : {"", "-wal", "-shm"}) {
        auto file = container->storeURL().string() + suffix;
        if (std::filesystem::exists(file)) std::printf("Store:    %s\n", file.c_str());
    }
    std::printf("Settings: %s\n", (Container::preferencesDirectory() / "drivlo.settings.json").c_str());
    std::printf("Log:      %s\n", FileLogger::logFilePath().c_str());
}

std::string onScreen(const std::string& message) {
    // A message's paragraphs as lines of their own under its first, escaped
    // line by line, so no "\n" shows where the alert breaks its text.
    constexpr const char* kLead = "On screen: ";
    const std::string indent(std::strlen(kLead), ' ');
    const std::string text = TerminalText::escapedLines(message);
    std::string shown;
    for (std::size_t start = 0; start <= text.size();) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start || shown.empty()) shown += (shown.empty() ? kLead : "\n" + indent) + text.substr(start, end - start);
        start = end + 1;
    }
    return shown;
}
}  // namespace

void Commands::printNotice(const std::shared_ptr<UNNotification>& notice) {
    const auto& content = notice->request->content();
    std::printf("Notice: %s%s%s\n", TerminalText::escaped(content.title).c_str(), content.title.empty() ? "" : " - ",
                TerminalText::escaped(content.body).c_str());
}

void Commands::printNotices() {
    UNUserNotificationCenter::currentNotificationCenter().addDeliveryObserver(printNotice);
}

void settle(double seconds) {
    static std::vector<std::string> shown;
    // A real-time replay's start-up passes at the real pace, as the user would see it.
    if (dynamic_cast<VirtualClock*>(&Clock::current()))
        RunLoop::main().advance(seconds);
    else
        RunLoop::main().runUntil(NSDate::date().dateByAddingTimeInterval(seconds));
    const auto now = ScreenText::visibleMessages();
    for (const auto& message : now)
        if (std::find(shown.begin(), shown.end(), message) == shown.end())
            std::printf("%s\n", onScreen(message).c_str());
    shown = now;
}

int main(int argc, char** argv) {
    const auto arguments = parse(argc, argv);
    if (!arguments) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The log file keeps every line; the terminal shows what the user sees, as
    // it happens (a replay at real pace runs for an hour and more).
    SystemLog::setEchoToStderr(false);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // A file opened without an answer is opened in the window, for the person to answer.
    const bool inWindow = arguments->command == "app" || (arguments->command == "open-file" && !arguments->answer);
    // The window must open whatever the session bus does after a first answer;
    // SDL would wait on it for good. Done before any thread starts.
    if (inWindow) SessionBus::hideFromLibraries();
    // The container holds the user's trips, places and account: theirs alone
    // (install-desktop too makes it, for the icon it draws there). A refused
    // address makes nothing, so it is asked first.
    if (arguments->command == "install-desktop") {
        ContainerPrivacy::restrictToOwner();
        std::error_code error;
        const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
        Bundle::setDrawsMissingImages(true);
        return Commands::installDesktop(error ? std::filesystem::absolute(argv[0]).string() : self.string());
    }
    if (auto refused = CloudAddresses::refusal()) {
        std::fprintf(stderr, "%s\n", refused->c_str());
        return 1;
    }
    ContainerPrivacy::restrictToOwner();
    // Two runs on one container would each take the other's trips for their own.
    ContainerLock::Failure failure{};
    std::string why;
    const auto lock = ContainerLock::acquire(&failure, &why);
    if (!lock) {
        // A file opened from the desktop while the window is open goes to that window.
        if (failure == ContainerLock::Failure::InUse && arguments->command == "open-file" && !arguments->answer)
            return Commands::handToWindow(*arguments->file);
        if (failure == ContainerLock::Failure::InUse)
            std::fprintf(stderr, "The Drivlo container %s is in use by another Drivlo; try again when it has finished.\n",
                         Container::root().c_str());
        else
            std::fprintf(stderr, "Drivlo cannot lock its container: %s\n", why.c_str());
        return 1;
    }
    // Whatever is logged from here on (a map extract left aside, a program of
    // the desktop that failed, what was ignored at start-up) is kept in the log
    // file the log page shows, since the terminal shows only what the person sees.
    FileLogger::collectSystemLog(true);
    // However the command ends, the main run loop is closed before the lock is
    // let go and the process's static objects are destroyed: the workers tied
    // to it (place names, map tiles, routing, HTTP) stop while what they use
    // still exists, and none posts into a run loop being torn down.
    struct RunLoopCloser {
        ~RunLoopCloser() { RunLoop::main().close(); }
    } closeRunLoop;
    // A mail program named that cannot be run is said once; mail then stays in the Outbox.
    if (auto problem = MailTransport::problem()) std::fprintf(stderr, "%s\n", problem->c_str());
    // Only the account service is asked: nothing of the application starts.
    if (arguments->command == "verify-email") return Commands::verifyEmail(*arguments->file);
    std::shared_ptr<LocationSource> source;
    if (arguments->command == "replay") {
        source = Commands::replaySource(arguments->file);
        if (!source) return 1;
    }
    if (arguments->command == "app" && arguments->replayFile) {
        source = Commands::replaySource(arguments->replayFile);
        if (!source) return 1;
    }
    // Commands other than a real-time replay and the window run on a virtual clock: animations
    // and delays pass at once, and a replay starts a minute before its first fix.
    if (!arguments->realTime && !inWindow) {
        const double start = source ? source->startDate()->timeIntervalSince1970() - Commands::kReplayLeadIn
                                    : RealClock().now();
        Clock::setCurrent(std::make_shared<VirtualClock>(start));
    }

    // What the user would see: each notice as it is delivered (the window
    // gives them to the desktop when it can).
    if (arguments->command != "app") Commands::printNotices();
    // Labels and buttons size their text as drawn.
    installTextMeasurer();
    // The artwork is drawn from the icon set; places are named by their town,
    // and maps without tiles show the towns. The towns are read from now on,
    // off the run loop, so the first search finds them ready.
    Bundle::setDrawsMissingImages(true);
    // What the build drew for the application (the welcome page's animation).
    Bundle::setResourceDirectory(DRIVLO_RESOURCES_DIR);
    CLGeocoder::setBackend(std::make_shared<OfflineGeocoder>(OfflineGeocoder::defaultPlaceNamesFolder()));
    MapGround::setPlaceNamesFolder(OfflineGeocoder::defaultPlaceNamesFolder());
    PlaceNamesLoader::shared()->startLoading(OfflineGeocoder::defaultPlaceNamesFolder());
    // On a first run the phone has not asked for location access yet; the user
    // answers "Always" when the application asks (the window starts with access given).
    const bool firstRun = !std::filesystem::exists(Container::preferencesDirectory() / "drivlo.settings.json");
    if (firstRun && !inWindow)
        LocationService::shared().setAuthorizationStatus(kCLAuthorizationStatusNotDetermined);
    Commands::watchPermissions();
    MileageSettingsViewCtrl::setShowsHiddenSections(arguments->showHidden);
    if (arguments->tablet) holdAsTablet();
    auto app = std::make_shared<DrivloAppDelegate>();
    UIApplication::sharedApplication().setDelegate(app);
    ApplicationDriver::launch();
    // Start-up began a round of the mail kept in the Outbox: however the
    // command ends, a program holding a message is answered first.
    struct MailFinisher {
        ~MailFinisher() { Commands::finishMail(); }
    } finishMail;
    printFiles(*app);
    if (!inWindow && !Commands::passStartUp(*app)) return 1;

    int status = 0;
    if (arguments->command == "backup") status = Commands::backup();
    else if (arguments->command == "app") status = Commands::app(*app, source, arguments->gpsd);
    else if (inWindow) status = Commands::app(*app, nullptr, std::nullopt, arguments->file);
    else if (arguments->command == "open-file") status = Commands::openFile(*app, *arguments->file, *arguments->answer);
    else status = Commands::replay(*app, source, arguments->realTime);
    if (!inWindow) Commands::finishCloudWrites();
    app->store()->saveContext();
    // A trip, route or place the store refused was told of as it happened; a
    // command that lost one has not done what it was asked.
    if (status == 0 && arguments->command != "app" && TableSupport::refusedRows() > 0) {
        std::fprintf(stderr, "Drivlo could not store everything it recorded; see the lines above.\n");
        status = 1;
    }
    return status;
}
