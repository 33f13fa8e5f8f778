/*
 * Opens a file from the command line in one of two ways: handToWindow passes the path to a Drivlo
 * already running with a window, while openFile drives the application in this process, taps an
 * answer on its prompt and lists the trips in the store afterwards. Both reject a path that is not
 * a regular file with exit code 2 and return 1 when the file was not opened or not restored. Text
 * that comes from paths or errors is escaped before it reaches the terminal.
 */
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/Commands.h"
#include "app/launch/DesktopSession.h"
#include "app/launch/DrivloAppDelegate.h"
#include "platform/foundation/TerminalText.h"
#include "app/replay/TripListing.h"
#include "platform/desktop/FileHandOver.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/FileKind.h"
#include "platform/ui/ApplicationDriver.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/ui/UIWindow.h"
#include "shell/popups/ZVCustomAlertView.h"
#include "store/repository/TripDataDBInterface.h"

namespace {
// The window answers at once; this only bounds a window that stalls.
constexpr int kHandOverWaitMs = 10000;

// Searches depth first and returns the first prompt met, testing a view before its children. A
// null view gives null, so a missing window ends up as "no prompt" rather than a crash.
std::shared_ptr<ZVCustomAlertView> findPrompt(const std::shared_ptr<UIView>& view) {
    if (!view) return nullptr;
    if (auto prompt = std::dynamic_pointer_cast<ZVCustomAlertView>(view)) return prompt;
    for (const auto& subview : view->subviews())
        if (auto prompt = findPrompt(subview)) return prompt;
    return nullptr;
}
}  // namespace

namespace Commands {
bool isFileToOpen(const std::string& path) {
    const auto why = FileKind::whyNotARegularFile(path);
    if (!why) return true;
    const auto named = TerminalText::escaped(path);
    // The reason is matched by its exact words, so rewording it in FileKind would send missing
    // files to the other message.
    if (*why == "does not exist")
        std::fprintf(stderr, "No such file: %s\n", named.c_str());
    else
        std::fprintf(stderr, "%s %s, not a file to open.\n", named.c_str(), TerminalText::escaped(*why).c_str());
    return false;
}

int handToWindow(const std::string& path) {
    std::error_code error;
    // The path must be absolute because the receiving process may run in another working
    // directory.
    const auto absolute = std::filesystem::absolute(path, error);
    if (error || !isFileToOpen(path)) return 2;
    const auto named = TerminalText::escaped(absolute.string());
    const auto refused = FileHandOver::handOver(Container::root(), absolute.string(), kHandOverWaitMs);
    // An empty result means the window took the file; otherwise it holds the reason, printed
    // below.
    if (!refused) {
        std::printf("Opened %s in the Drivlo window that is open.\n", named.c_str());
        return 0;
    }
    std::fprintf(stderr,
                 "The Drivlo container %s is in use by another Drivlo; try again when it has finished.\n"
                 "%s was not opened: %s.\n",
                 TerminalText::escaped(Container::root().string()).c_str(), named.c_str(),
                 TerminalText::escaped(*refused).c_str());
    // The desktop ran this command for a person who reads no terminal.
    if (auto unshown = DesktopSession::showNotice(
            "Drivlo could not open " + absolute.filename().string(),
            "Another Drivlo is using its container, with no window open to take the file. Try again when it has finished."))
        std::fprintf(stderr, "No notice on the desktop: %s\n", TerminalText::escaped(*unshown).c_str());
    return 1;
}

int openFile(DrivloAppDelegate& app, const std::string& path, bool answerYes) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    if (error || !Commands::isFileToOpen(path)) return 2;
    ApplicationDriver::openURL(absolute.string());
    settle(1);
    auto prompt = findPrompt(app.window());
    if (!prompt) {
        std::puts("The application does not open this kind of file.");
        return 1;
    }
    // The answer goes through the prompt's own button handlers, so the application's usual code
    // runs. The store is read only after the settling and the alerts that follow, to list what the
    // answer led to.
    std::printf("Answer: %s\n", answerYes ? "Yes" : "No");
    if (answerYes)
        prompt->defaultButtonTapped(nullptr);
    else
        prompt->cancelButtonTapped(nullptr);
    settle(2);
    acknowledgeAlerts();
    const auto trips = std::make_shared<TripDataDBInterface>()->getAll();
    std::printf("\nThe store holds %zu trip%s:\n", trips.size(), trips.size() == 1 ? "" : "s");
    TripListing::print(trips, stdout);
    // The trips are listed before this test, so they appear even when the restore failed.
    // Answering No skips the test and returns 0.
    if (answerYes && app.lastRestoreSucceeded() != true) {
        std::fprintf(stderr, "The backup was not restored.\n");
        return 1;
    }
    return 0;
}
}  // namespace Commands
