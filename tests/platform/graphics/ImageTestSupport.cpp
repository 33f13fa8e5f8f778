/*
 * The encoders turn raw pixels into PNG or JPEG bytes in memory by letting stb_image_write append
 * its output to a vector. The EXIF helper builds a small TIFF directory in the chosen byte order,
 * wraps it in an APP1 segment and splices that into an existing JPEG.
 */
#include "tests/platform/graphics/ImageTestSupport.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {
// The encoder may deliver one picture in many pieces, so each call adds to the end instead of
// replacing what is there.
void append(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    auto* bytes = static_cast<std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

Bytes encodePngRGBA(int width, int height, const std::vector<std::uint8_t>& rgba) {
    Bytes out;
    // The last argument is the distance between rows in bytes: four per pixel with no padding, so
    // rgba must hold width * height * 4 bytes.
    stbi_write_png_to_func(append, &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

Bytes encodeJpegRGB(int width, int height, const std::vector<std::uint8_t>& rgb) {
    Bytes out;
    stbi_write_jpg_to_func(append, &out, width, height, 3, rgb.data(), 95);
    return out;
}

Bytes withExifOrientation(const Bytes& jpeg, int orientation, bool bigEndian) {
    auto u16 = [bigEndian](Bytes& b, unsigned v) {
        if (bigEndian) {
            b.push_back(static_cast<std::uint8_t>(v >> 8));
            b.push_back(static_cast<std::uint8_t>(v));
        } else {
            b.push_back(static_cast<std::uint8_t>(v));
            b.push_back(static_cast<std::uint8_t>(v >> 8));
        }
    };
    // Built from two halves, so 8 is written as 00 00 00 08 in big-endian order and as 08 00 00 00
    // in little-endian order.
    auto u32 = [&](Bytes& b, std::uint32_t v) {
        if (bigEndian) {
            u16(b, v >> 16);
            u16(b, v & 0xFFFF);
        } else {
            u16(b, v & 0xFFFF);
            u16(b, v >> 16);
        }
    };
    Bytes tiff;
    tiff.push_back(bigEndian ? 'M' : 'I');
    tiff.push_back(bigEndian ? 'M' : 'I');
    u16(tiff, 42);
    u32(tiff, 8);       // first directory right after the header
    u16(tiff, 2);       // two entries: a resolution unit, then the orientation
    u16(tiff, 0x0128);  // resolution unit, SHORT, 1 value: 2
    u16(tiff, 3);
    u32(tiff, 1);
    u16(tiff, 2);
    // The value field is four bytes wide; a SHORT fills the first two and this pads the rest.
    u16(tiff, 0);
    u16(tiff, 0x0112);  // orientation, SHORT, 1 value
    u16(tiff, 3);
    u32(tiff, 1);
    u16(tiff, static_cast<unsigned>(orientation));
    u16(tiff, 0);
    u32(tiff, 0);  // no next directory

    Bytes segment = {0xFF, 0xE1};
    // The length counts its own two bytes, the six of the EXIF mark and the TIFF block: 2 + 6 + 38
    // = 46. JPEG stores it high byte first, whatever order the TIFF block uses.
    std::size_t length = 2 + 6 + tiff.size();
    segment.push_back(static_cast<std::uint8_t>(length >> 8));
    segment.push_back(static_cast<std::uint8_t>(length));
    // The explicit length of 6 keeps the two zero bytes, which would otherwise end the string.
    for (char c : std::string("Exif\0\0", 6)) segment.push_back(static_cast<std::uint8_t>(c));
    segment.insert(segment.end(), tiff.begin(), tiff.end());

    // The first two bytes are the JPEG start marker, so the input must be at least that long.
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), segment.begin(), segment.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}
