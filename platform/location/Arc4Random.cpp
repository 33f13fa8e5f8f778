/*
 * Supplies random 32-bit values from an installed generator or, when none is set, from a random
 * device kept per thread.
 */
#include "platform/location/Arc4Random.h"

#include <mutex>
#include <random>

namespace {
std::mutex& generatorMutex() {
    static std::mutex m;
    return m;
}
std::function<std::uint32_t()>& installed() {
    static std::function<std::uint32_t()> generator;
    return generator;
}
}  // namespace

std::uint32_t arc4random() noexcept {
    // Copied under the lock but called after its release, so a generator may itself call
    // setGenerator without deadlock.
    std::function<std::uint32_t()> generator;
    {
        std::lock_guard lock(generatorMutex());
        generator = installed();
    }
    if (generator) return generator();
    thread_local std::random_device device;
    return static_cast<std::uint32_t>(device());
}

namespace Arc4Random {
void setGenerator(std::function<std::uint32_t()> generator) {
    std::lock_guard lock(generatorMutex());
    installed() = std::move(generator);
}
void reset() { setGenerator({}); }
}  // namespace Arc4Random
