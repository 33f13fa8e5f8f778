// A file of a road database, checked as the router's files are before it opens
// them: the first byte picks the file (nodes, segments, ways, relations), the
// rest is its contents.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/maps/RoadDatabaseCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto file = static_cast<RoadDatabaseCheck::File>(data[0] % 4);
    const std::uint8_t* contents = data + 1;
    const std::uint64_t length = size - 1;
    (void)RoadDatabaseCheck::problemWithContents(
        file, length, [contents, length](std::uint64_t offset, void* into, std::size_t count) {
            if (offset > length || count > length - offset) return false;
            std::memcpy(into, contents + offset, count);
            return true;
        });
    return 0;
}
