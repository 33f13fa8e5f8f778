#pragma once
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// Writing a cache file whole in place of whatever had its name: the bytes go
// to a new file beside it, renamed over the name once whole, so a reader never
// sees half a file. Everything goes through the folder's descriptor, opened
// with no link followed in the container (NoFollowOpen): a link, FIFO or
// hard-linked file in its place is replaced, never opened or written
// through, and a link planted for a folder is refused. Nothing is flushed to
// the disk: a cache lost to a power cut is made again.
namespace ReplacedFile {
struct Part {
    const void* data;
    std::size_t size;
};
// Writes the parts one after another; with `createFolder`, missing folders
// are made. Empty when written, else "<path>: <cause>" (nothing is left).
std::string write(const std::filesystem::path& path, const std::vector<Part>& parts, mode_t mode,
                  bool createFolder);
}  // namespace ReplacedFile
