#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/NSFileManager.h"

// Encoded test pictures made on the spot (stb_image_write), so that decoding
// is checked against data no part of the library under test produced.
Bytes encodePngRGBA(int width, int height, const std::vector<std::uint8_t>& rgba);
Bytes encodeJpegRGB(int width, int height, const std::vector<std::uint8_t>& rgb);

// The JPEG with an EXIF block carrying the orientation tag placed right after
// its start marker, in big-endian ("MM") or little-endian ("II") byte order.
Bytes withExifOrientation(const Bytes& jpeg, int orientation, bool bigEndian);
