#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/launch/AppScreens.h"
#include "app/launch/DesktopSession.h"
#include "app/replay/SampleDrive.h"
#include "app/replay/WindowDrive.h"
#include "platform/foundation/SystemLog.h"
#include "platform/location/SyntheticFixSource.h"
#include "platform/notify/DesktopNotices.h"
#include "platform/notify/UNUserNotificationCenter.h"
#include "platform/ui/UIScreen.h"
#include "platform/window/ScreenWindow.h"
#include "shell/notifications/AppNotificationSettings.h"
#include "tests/app/desktop/DesktopServices.h"
#include "tests/app/walker/AppWindowTest.h"
#include "trips/screen/TripViewCtrl.h"

namespace {

// A signed-up person's application in its window (SDL's dummy display), in a
// desktop session of the test's own whose notification server is dunst.
class NoticesOnDesktopTest : public AppWindowTest {
protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(launchSignedUpInWindow());
        std::string failure;
        bus_ = std::make_unique<DesktopBus>(home());
        ASSERT_FALSE(bus_->address().empty()) << "dbus-daemon did not start";
        ASSERT_TRUE(bus_->startNotificationServer()) << "dunst did not take the notification service";
        notices_ = DesktopSession::showNotices(
            [this] { window_->bringForward(); },
            [this](const std::shared_ptr<UNNotification>& notice) { unshown_.push_back(notice->request->content().body); },
            &failure);
        ASSERT_NE(notices_, nullptr) << failure;
    }
    void TearDown() override {
        notices_.reset();
        bus_.reset();
        AppWindowTest::TearDown();
    }

    std::shared_ptr<TripViewCtrl> tripScreen() const { return AppScreens::tripScreenOf(*app_->rootController()); }
    bool windowHidden() const { return (SDL_GetWindowFlags(window_->sdlWindow()) & SDL_WINDOW_HIDDEN) != 0; }

    static std::string displayedCount() {
        auto count = runProgram({"dunstctl", "count", "displayed"});
        if (!count) return "?";
        count->erase(std::remove(count->begin(), count->end(), '\n'), count->end());
        return *count;
    }

    std::unique_ptr<DesktopBus> bus_;
    std::unique_ptr<DesktopNotices> notices_;
    // The bodies of the notices the service did not take, which `drivlo app` prints.
    std::vector<std::string> unshown_;
};

// A drive replayed in the window ends in the trip-completed notice, which the
// desktop's notification server shows with the application's name, the
// notice's text and the application's icon. The person, who had put the
// window away, clicks it: the window comes forward on the trip screen, and
// the application hears of the opened notice as on a phone.
TEST_F(NoticesOnDesktopTest, TheTripCompletedNoticeShowsOnTheDesktopAndOpensTheWindow) {
    auto drive = WindowDrive::begin(tripScreen(), app_->tickInitializer(),
                                    SyntheticFixSource::withFixes(SampleDrive::fixes(NSDate::date().dateByAddingTimeInterval(60))),
                                    std::nullopt);
    auto& center = UNUserNotificationCenter::currentNotificationCenter();
    auto completed = [&center]() -> std::shared_ptr<UNNotification> {
        for (const auto& notice : center.deliveredNotifications())
            if (notice->request->content().body.find("trip completed") != std::string::npos) return notice;
        return nullptr;
    };
    for (int minute = 0; minute < 40 && !completed(); ++minute) screen::settle(60);
    const auto notice = completed();
    ASSERT_NE(notice, nullptr) << "the first drive of the sample morning was not completed";
    const std::string body = notice->request->content().body;
    ASSERT_NE(body.find(". Click to open."), std::string::npos) << body;

    ASSERT_TRUE(awaitOutside([&] { return notices_->shownId("FiveSecond") != 0; }))
        << "the server did not take the notice:\n" << bus_->notifyCalls();
    // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, timeout) as the bus carried it.
    const std::string call = bus_->notifyCalls();
    const auto icon = DesktopSession::applicationIcon();
    ASSERT_TRUE(std::filesystem::exists(icon));
    for (const std::string& expected : {"string \"Drivlo\"\n   uint32 0\n   string \"" + icon.string() +
                                            "\"\n   string \"Drivlo\"\n   string \"" + body + "\"",
                                        std::string("string \"default\"")})
        EXPECT_NE(call.find(expected), std::string::npos) << expected << "\nnot in\n" << call;
    EXPECT_EQ(displayedCount(), "1");

    SDL_HideWindow(window_->sdlWindow());
    walker_->handle();
    ASSERT_TRUE(windowHidden());
    SystemLog::startCapture();
    ASSERT_TRUE(runProgram({"dunstctl", "action", "0"})) << "dunst took no click";
    EXPECT_TRUE(awaitOutside([&] { return !windowHidden(); })) << "the window stayed away";
    const auto logged = SystemLog::captured();
    SystemLog::stopCapture();
    EXPECT_NE(std::find(logged.begin(), logged.end(), "didReceiveNotificationResponse User Info : FiveSecond"),
              logged.end());
    EXPECT_EQ(tabs()->selectedIndex(), 0u);
    ASSERT_TRUE(tripScreen()->isViewLoaded());
    EXPECT_NE(tripScreen()->view()->window(), nullptr) << "the trip screen is what the window shows";
    drive.reset();
}

// Turning the daily reminder off removes the application's delivered notices
// (and the pending ones): the desktop closes those it shows.
TEST_F(NoticesOnDesktopTest, NoticesTheApplicationWithdrawsLeaveTheDesktop) {
    AppNotificationSettings::instance().scheduleLocalNotification("4.6 mi trip completed. Click to open.");
    screen::settle(2);
    ASSERT_TRUE(awaitOutside([&] { return notices_->shownId("FiveSecond") != 0; })) << bus_->notifyCalls();
    EXPECT_EQ(displayedCount(), "1");

    AppNotificationSettings::instance().resetDailyAlert();
    EXPECT_EQ(notices_->shownId("FiveSecond"), 0u);
    EXPECT_TRUE(awaitOutside([] { return displayedCount() == "0"; })) << "dunst still shows " << displayedCount();
}

// The notification server goes away while the application runs: the next
// notice is handed back to be printed, as without a service, and said in the
// log; once a server owns the service again, notices show there again.
TEST_F(NoticesOnDesktopTest, ANoticeTheServiceNoLongerTakesIsPrintedUntilAServerIsBack) {
    auto deliver = [](const std::string& body) {
        AppNotificationSettings::instance().scheduleLocalNotification(body);
        screen::settle(2);
    };
    deliver("4.6 mi trip completed. Tap to open.");
    ASSERT_TRUE(awaitOutside([&] { return notices_->shownId("FiveSecond") != 0; })) << bus_->notifyCalls();

    ASSERT_TRUE(bus_->stopNotificationServer());
    SystemLog::startCapture();
    deliver("2.1 mi trip completed. Tap to open.");
    EXPECT_TRUE(awaitOutside([&] { return !unshown_.empty(); })) << "the notice was lost";
    const auto logged = SystemLog::captured();
    SystemLog::stopCapture();
    EXPECT_EQ(unshown_, std::vector<std::string>{"2.1 mi trip completed. Tap to open."});
    EXPECT_EQ(notices_->shownId("FiveSecond"), 0u) << "the server that showed it is gone";
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const std::string& line) {
        return line.rfind("DesktopNotices: the notification service did not take the notice \"FiveSecond\": ", 0) == 0;
    }));

    ASSERT_TRUE(bus_->startNotificationServer());
    deliver("3.0 mi trip completed. Tap to open.");
    ASSERT_TRUE(awaitOutside([&] { return notices_->shownId("FiveSecond") != 0; })) << bus_->notifyCalls();
    EXPECT_EQ(displayedCount(), "1");
    EXPECT_EQ(unshown_.size(), 1u);
}

}  // namespace

// Without a session bus, or with one no notification server answers on, or
// one that answers the greeting and then stalls, the notices are not taken
// (the application prints them instead), and nothing waits on the bus for
// long: a notice shown alone is refused as soon.
TEST(NoticesWithoutDesktopTest, NoBusOrNoServerTakesNoNotices) {
    auto& center = UNUserNotificationCenter::currentNotificationCenter();
    std::string failure;
    const std::string home = std::filesystem::temp_directory_path() / "drivlo-no-desktop";
    std::filesystem::create_directories(home);
    {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
        setenv("DISPLAY", ":99", 1);  // no bus is started for an X display
        EXPECT_EQ(DesktopNotices::attach(center, {}, &failure), nullptr);
        EXPECT_EQ(failure, "no session bus");
        unsetenv("DISPLAY");
        unsetenv("XDG_RUNTIME_DIR");
    }
    {
        DesktopBus bus(home);  // no server started on it
        ASSERT_FALSE(bus.address().empty());
        EXPECT_EQ(DesktopNotices::attach(center, {}, &failure), nullptr);
        EXPECT_EQ(failure.rfind("no notification service", 0), 0u) << failure;
    }
    {
        SilentBus stalling(std::filesystem::path(home) / "stalling-bus", 1);
        // Not a measure of speed: a bound on waits that otherwise have none.
        auto outcome = std::make_shared<std::promise<std::pair<std::string, std::string>>>();
        auto answered = outcome->get_future();
        std::thread([&center, outcome] {
            std::string why;
            auto notices = DesktopNotices::attach(center, {}, &why);
            const auto alone = DesktopNotices::showOne({}, "Title", "Body", 3000);
            outcome->set_value({notices ? "attached" : why, alone.value_or("shown")});
        }).detach();
        ASSERT_EQ(answered.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "a call waits on the bus";
        const auto [attached, alone] = answered.get();
        EXPECT_EQ(attached.rfind("no session bus: ", 0), 0u) << attached;
        EXPECT_EQ(alone.rfind("no session bus: ", 0), 0u) << alone;
        EXPECT_EQ(stalling.connections(), 2) << "one connection each";
    }
    std::filesystem::remove_all(home);
}
