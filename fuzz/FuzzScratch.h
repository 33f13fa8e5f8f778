#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

// What every fuzz target shares: the container pointed at a scratch folder of
// its own (made once per process), no log echo, and a way to hand the input to
// a reader as the file the application would read.
namespace FuzzScratch {
// Call from LLVMFuzzerInitialize.
void setUp();
// Writes the input to `path` (replacing it) and answers the path.
std::filesystem::path writeInput(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size);
// Keeps the scratch log from growing without end over millions of inputs.
void trimLog();
}  // namespace FuzzScratch
