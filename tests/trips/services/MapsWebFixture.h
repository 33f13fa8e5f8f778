#pragma once
#include <cstdlib>

#include "platform/foundation/RunLoop.h"
#include "platform/net/NSURLSession.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestEnvironment.h"

// The maps web services answered by a loopback server, with a known key.
class MapsWebFixture : public DrivloTest {
protected:
    static constexpr const char* kDirectionsPath = "/maps/api/directions/json";

    void SetUp() override {
        DrivloTest::SetUp();
        setenv("DRIVLO_DIRECTIONS_URL", server_.baseURL().c_str(), 1);
        setenv("DRIVLO_MAPS_API_KEY", "test-key", 1);
    }
    void TearDown() override {
        settle();
        DrivloTest::TearDown();
    }

    // Lets every request finish and runs what the replies handed to the main run loop.
    void settle() {
        NSURLSession::sharedSession()->waitUntilIdle();
        RunLoop::main().runUntilIdle();
    }

    LoopbackServer server_;
};
