#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>

// Opening what the application writes, where another program may have planted
// links: in the container no link is followed, neither the file itself nor
// any folder between the container's root and it (the root itself may be a
// link: the user chose it). Outside the container only the file itself is
// checked. Each call answers a descriptor, or -1 with errno set (ELOOP where
// a link stands).
namespace NoFollowOpen {
// The folder (O_DIRECTORY); with `create`, missing folders below the
// container's root are made on the way (the root's own parents as
// create_directories makes them).
int folder(const std::filesystem::path& dir, bool create = false);
// open(2) of the file with O_NOFOLLOW and O_CLOEXEC added, through its
// folder's descriptor.
int file(const std::filesystem::path& path, int flags, mode_t mode);
// A new, empty file of `mode` in place of whatever was there: a link or a
// hard-linked file is removed, never written through.
int fresh(const std::filesystem::path& path, int flags, mode_t mode);
// The same for `name` in the folder open as `folder` (a descriptor from
// folder()), for files renamed into place through that descriptor.
int freshIn(int folder, const std::filesystem::path& name, int flags, mode_t mode);
// "<path>: <cause>" for the errno of a failed call, naming a link as such.
std::string describe(const std::filesystem::path& path, int error);
}  // namespace NoFollowOpen
