#pragma once
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

// What stands at a path a person or another program named, said in words
// when it is not a regular file to read.
namespace FileKind {
// "is a folder", "is a FIFO", "is a socket", "is a device", "is a link" (a
// mode read without following it), "is a file" or "is not a regular file".
std::string describe(mode_t mode);
// Why `path` (links followed) is no regular file: "does not exist", what
// describe says, "is a link that leads round in a circle", or why it cannot
// be reached; nothing when it is a regular file. Never opens it, so a FIFO
// is told without waiting on it.
std::optional<std::string> whyNotARegularFile(const std::filesystem::path& path);
}  // namespace FileKind
