/*
 * Gives a fuzz process its own folder and handles files for it.
 */
#include "fuzz/FuzzScratch.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/foundation/Container.h"
#include "platform/foundation/SystemLog.h"
#include "store/logging/FileLogger.h"

namespace FuzzScratch {
void setUp() {
    std::string folder = (std::filesystem::temp_directory_path() / "drivlo-fuzz-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so folder holds the real path
    // afterwards.
    if (!mkdtemp(folder.data())) std::abort();
    setenv("DRIVLO_HOME", folder.c_str(), 1);
    SystemLog::setEchoToStderr(false);
}

std::filesystem::path writeInput(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // The stream closes on return, before the caller opens the file.
    return path;
}

void trimLog() {
    std::error_code ec;
    const auto log = FileLogger::logFilePath();
    // For a missing log file_size reports the largest value, so remove runs and finds nothing to
    // delete.
    if (std::filesystem::file_size(log, ec) > (1u << 20)) std::filesystem::remove(log, ec);
}
}  // namespace FuzzScratch
