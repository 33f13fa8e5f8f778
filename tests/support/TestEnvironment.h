#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/foundation/Clock.h"

// Every test case gets a fresh container folder, a virtual clock at a fixed
// instant and freshly reset process-wide services, so no case sees another's state.
class DrivloTest : public ::testing::Test {
protected:
    // 2024-03-15 12:00:00 UTC, a Friday.
    static constexpr double kStartTime = 1710504000;

    void SetUp() override;
    void TearDown() override;

    const std::filesystem::path& home() const { return home_; }
    VirtualClock& clock() { return *clock_; }

private:
    std::filesystem::path home_;
    std::shared_ptr<VirtualClock> clock_;
};

// The shared/ folder beside the project (tracks and other real inputs).
std::filesystem::path sharedDir();

// A log file's lines without the time each begins with ("2026-12-14
// 09:12:05.123+0100 "), for tests of what was logged, not when.
std::string logTextWithoutTimes(const std::filesystem::path& file);
