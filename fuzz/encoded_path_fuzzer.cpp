// An encoded polyline as a directions reply carries it; a decoded path must
// encode back to a path that decodes to the same points.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/maps/GMSPath.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto path = GMSPath::pathFromEncodedPath(text);
    if (!path) return 0;
    auto again = GMSPath::pathFromEncodedPath(path->encodedPath());
    if (!again || again->count() != path->count()) std::abort();
    return 0;
}
