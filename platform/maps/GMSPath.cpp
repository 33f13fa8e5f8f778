/*
 * Converts between a list of coordinates and encoded polyline text. Both directions work in whole
 * hundred-thousandths of a degree and store each point as its difference from the one before,
 * latitude first, so decoding has to start at the beginning and keep running sums. One bad value
 * makes the whole decode return nullptr, not a partial path.
 */
#include "platform/maps/GMSPath.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace {

// One signed value of the format: five-bit chunks, low first, each but the
// last with 0x20 set, plus 63. Nothing when the text ends inside the value,
// holds a character outside '?'...'~' or runs longer than any real value.
std::optional<std::int64_t> readValue(const std::string& text, std::size_t& index) {
    std::int64_t result = 0;
    int shift = 0;
    while (true) {
        if (index >= text.size()) return std::nullopt;
        int chunk = static_cast<unsigned char>(text[index++]) - 63;
        if (chunk < 0 || chunk > 63) return std::nullopt;
        result |= std::int64_t(chunk & 0x1f) << shift;
        if (chunk < 0x20) break;
        shift += 5;
        // Shifts 0 to 30 allow seven chunks, 35 bits, so the shift stays well inside the 64-bit
        // result.
        if (shift > 30) return std::nullopt;
    }
    // The lowest bit carries the sign: 6 gives 3, and 5 gives ~2, which is -3.
    return (result & 1) ? ~(result >> 1) : (result >> 1);
}

void writeValue(std::int64_t value, std::string& out) {
    // Shifting as unsigned keeps negative values well defined: -3 becomes 5, which readValue turns
    // back. A value of 20 becomes 40, written as 'g' (0x20 + 8 + 63) and then '@' (1 + 63).
    std::uint64_t bits = value < 0 ? ~(std::uint64_t(value) << 1) : (std::uint64_t(value) << 1);
    while (bits >= 0x20) {
        out += char((0x20 | (bits & 0x1f)) + 63);
        bits >>= 5;
    }
    out += char(bits + 63);
}

constexpr std::int64_t kScale = 100000;

}  // namespace

std::shared_ptr<GMSPath> GMSPath::pathFromEncodedPath(const std::string& encodedPath) {
    std::vector<CLLocationCoordinate2D> coordinates;
    std::int64_t latitude = 0;
    std::int64_t longitude = 0;
    std::size_t index = 0;
    while (index < encodedPath.size()) {
        auto dLatitude = readValue(encodedPath, index);
        if (!dLatitude) return nullptr;
        auto dLongitude = readValue(encodedPath, index);  // a latitude without its longitude is cut short
        if (!dLongitude) return nullptr;
        latitude += *dLatitude;
        longitude += *dLongitude;
        if (std::llabs(latitude) > 90 * kScale || std::llabs(longitude) > 180 * kScale) return nullptr;
        coordinates.push_back({double(latitude) / kScale, double(longitude) / kScale});
    }
    return std::make_shared<GMSPath>(std::move(coordinates));
}

CLLocationCoordinate2D GMSPath::coordinateAtIndex(std::size_t index) const {
    if (index >= coordinates_.size()) return {-180, -180};
    return coordinates_[index];
}

std::string GMSPath::encodedPath() const {
    std::string out;
    std::int64_t previousLatitude = 0;
    std::int64_t previousLongitude = 0;
    for (const auto& c : coordinates_) {
        // Rounding the full coordinate before taking the difference keeps rounding errors from
        // adding up along the path.
        auto latitude = std::int64_t(std::llround(c.latitude * kScale));
        auto longitude = std::int64_t(std::llround(c.longitude * kScale));
        writeValue(latitude - previousLatitude, out);
        writeValue(longitude - previousLongitude, out);
        previousLatitude = latitude;
        previousLongitude = longitude;
    }
    return out;
}
