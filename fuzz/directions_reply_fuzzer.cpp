// A reply of the maps web services, read as the map controller reads it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "trips/services/DirectionsReply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<std::string> body(std::in_place, reinterpret_cast<const char*>(data), size);
    if (auto path = DirectionsReply::routePath(body)) (void)path->encodedPath();
    (void)DirectionsReply::routeDistance(body);
    (void)DirectionsReply::matrixDistance(body);
    return 0;
}
