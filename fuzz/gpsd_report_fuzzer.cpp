// What gpsd sends its clients, one JSON report a line, read as the GPS feed
// reads its socket: in pieces of its read buffer, into receiver cycles.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/location/GpsdFeed.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GpsdFeed::Reports reports;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // Small pieces too, so that reports cut across reads are met.
    const std::size_t piece = size > 0 ? 1 + data[0] % 64 : 1;
    while (!input.empty()) {
        auto bytes = input.substr(0, std::min(piece, input.size()));
        reports.take(bytes, [](const CLLocation& fix) { (void)fix.coordinate(); });
        input.remove_prefix(bytes.size());
    }
    (void)reports.finish();
    return 0;
}
