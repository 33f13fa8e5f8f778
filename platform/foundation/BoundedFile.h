#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

// Reading a file the user or another program may have put in place: only a
// regular file (a folder, FIFO or device is refused without waiting on it),
// and only up to a size fit for what it holds.
struct BoundedFile {
    enum class Outcome { Read, Missing, Refused };
    Outcome outcome = Outcome::Missing;
    std::string bytes;  // the contents, when read
    std::string why;    // when refused: "is a folder", "is larger than 65536 bytes", ...

    static BoundedFile read(const std::filesystem::path& file, std::uintmax_t maxBytes);
};
