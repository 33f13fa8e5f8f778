#include "platform/foundation/Clock.h"

#include <atomic>
#include <chrono>
#include <mutex>

namespace {
// "Now" is asked for many times a fix: the current clock is read through an
// atomic pointer, and the mutex guards only the owning pointer while a clock
// is being replaced.
std::mutex& clockMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<Clock>& clockSlot() {
    static std::shared_ptr<Clock> clock = std::make_shared<RealClock>();
    return clock;
}
std::atomic<Clock*>& currentClock() {
    static std::atomic<Clock*> clock{[] {
        std::lock_guard lock(clockMutex());
        return clockSlot().get();
    }()};
    return clock;
}
}  // namespace

Clock& Clock::current() { return *currentClock().load(std::memory_order_acquire); }

void Clock::setCurrent(std::shared_ptr<Clock> clock) {
    auto& current = currentClock();
    std::lock_guard lock(clockMutex());
    clockSlot() = clock ? std::move(clock) : std::make_shared<RealClock>();
    current.store(clockSlot().get(), std::memory_order_release);
}

namespace {
std::shared_ptr<Clock>& wallSlot() {
    static std::shared_ptr<Clock> clock = std::make_shared<RealClock>();
    return clock;
}
}  // namespace

std::shared_ptr<const Clock> Clock::wall() {
    std::lock_guard lock(clockMutex());
    return wallSlot();
}

void Clock::setWall(std::shared_ptr<Clock> clock) {
    std::lock_guard lock(clockMutex());
    wallSlot() = clock ? std::move(clock) : std::make_shared<RealClock>();
}

double RealClock::now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
