#pragma once
#include <cstdint>
#include <functional>

// The system's uniform random 32-bit value, from the operating system's
// random device unless a test installs its own generator.
std::uint32_t arc4random();

namespace Arc4Random {
// An empty generator goes back to the random device.
void setGenerator(std::function<std::uint32_t()> generator);
void reset();
}  // namespace Arc4Random
