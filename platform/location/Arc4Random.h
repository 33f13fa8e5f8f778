#pragma once
#include <cstdint>
#include <functional>

// The system's uniform random 32-bit value, from the operating system's
// random device unless a test installs its own generator. The C library
// declares the same function as not throwing; so does this one, or the two
// declarations clash where <stdlib.h> is seen.
std::uint32_t arc4random() noexcept;

namespace Arc4Random {
// An empty generator goes back to the random device.
void setGenerator(std::function<std::uint32_t()> generator);
void reset();
}  // namespace Arc4Random
