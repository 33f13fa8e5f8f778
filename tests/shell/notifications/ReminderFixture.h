#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/notify/UNUserNotificationCenter.h"
#include "shell/notifications/AppNotificationSettings.h"
#include "tests/platform/notify/NotifyTestSupport.h"
#include "tests/support/TestEnvironment.h"

// Reminders in the fixture's zone (America/New_York), on the virtual clock.
class ReminderFixture : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        SystemLog::setEchoToStderr(false);
        SystemLog::startCapture();
    }
    void TearDown() override {
        SystemLog::stopCapture();
        SystemLog::setEchoToStderr(true);
        DrivloTest::TearDown();
    }

    AppNotificationSettings& settings = AppNotificationSettings::instance();
    UNUserNotificationCenter& center = UNUserNotificationCenter::currentNotificationCenter();

    // Moves the clock before anything is scheduled (the first step of a case).
    void startAt(NSDate date) { clock().set(date.timeIntervalSince1970()); }
    void advanceTo(NSDate date) { RunLoop::main().advance(date.timeIntervalSinceNow()); }

    // Pending identifiers with the instant each will be delivered.
    std::map<std::string, NSDate> pendingDates() const {
        std::map<std::string, NSDate> dates;
        for (const auto& request : center.pendingNotificationRequests())
            if (auto next = request->trigger()->nextTriggerDate()) dates.emplace(request->identifier(), *next);
        return dates;
    }

    // The numbered identifiers "<prefix> 1" ... "<prefix> n" with their dates.
    static std::map<std::string, NSDate> numbered(const std::string& prefix, const std::vector<NSDate>& dates) {
        std::map<std::string, NSDate> out;
        for (size_t i = 0; i < dates.size(); ++i) out.emplace(prefix + " " + std::to_string(i + 1), dates[i]);
        return out;
    }

    static std::vector<std::string> logLines() { return SystemLog::captured(); }
};
