#pragma once
#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/foundation/NSFileManager.h"

// A decoded bitmap in the layout UIImage keeps (premultiplied native ARGB32).
struct DecodedBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb32;
};

// Bitmaps larger than this are refused rather than decoded (a 48-megapixel
// photo fits); it keeps a hostile header from asking for gigabytes.
inline constexpr long long kMaxImagePixels = 1LL << 26;

// PNG or JPEG data to a bitmap; nothing for anything else or broken data, and
// nothing, from the header alone, for an image wider or taller than `largestSide`.
std::optional<DecodedBitmap> decodeBitmap(const Bytes& data, int largestSide = INT_MAX);

// A bitmap as PNG data through cairo's writer.
std::optional<Bytes> encodePNG(int width, int height, const std::vector<std::uint32_t>& argb32);

// Premultiplied ARGB32 from and to straight 8-bit components.
std::uint32_t packPremultiplied(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
void unpackPremultiplied(std::uint32_t pixel, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b, std::uint8_t& a);
