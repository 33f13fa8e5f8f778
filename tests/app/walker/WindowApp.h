#pragma once
#include <gtest/gtest.h>

#include "platform/foundation/NSNotificationCenter.h"
#include "store/AppNotifications.h"
#include "tests/app/walker/AppWindowTest.h"

// A signed-in user's application with the March trips, in its window on
// SDL's dummy display.
class WindowApp : public AppWindowTest {
protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        launchWithMarchTrips();
        // The trips came after the launch: the screens read them as after a restore.
        NSNotificationCenter::defaultCenter().postNotificationName(kAppRefreshNotification);
        ASSERT_NO_FATAL_FAILURE(openWindow());
    }
};
