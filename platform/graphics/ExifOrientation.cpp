/*
 * Finds a JPEG's orientation by walking its marker segments to the EXIF block, then searching the
 * first directory of the TIFF structure inside. exifOrientation does the walk and passes the
 * block's bytes to orientationInTiff, which reads numbers through Tiff's bounds-checked accessors.
 * A malformed length, offset or value ends the search with 0.
 */
#include "platform/graphics/ExifOrientation.h"

#include <cstring>

namespace {

// A bounded view of the TIFF structure inside the EXIF block.
struct Tiff {
    const std::uint8_t* base;
    std::size_t size;
    bool bigEndian;

    bool u16(std::size_t at, unsigned& out) const {
        // Compared by subtraction because at + 2 could wrap round for a huge offset; size - at
        // cannot once at <= size holds.
        if (at > size || size - at < 2) return false;
        out = bigEndian ? (base[at] << 8 | base[at + 1]) : (base[at + 1] << 8 | base[at]);
        return true;
    }
    bool u32(std::size_t at, std::uint32_t& out) const {
        unsigned hi = 0, lo = 0;
        // The half that comes first is the high one in big-endian data: 00 00 00 08 after "MM" and
        // 08 00 00 00 after "II" both give 8.
        if (!u16(at, bigEndian ? hi : lo) || !u16(at + 2, bigEndian ? lo : hi)) return false;
        out = static_cast<std::uint32_t>(hi) << 16 | lo;
        return true;
    }
};

int orientationInTiff(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return 0;
    Tiff tiff{data, size, false};
    if (std::memcmp(data, "MM", 2) == 0) {
        tiff.bigEndian = true;
    } else if (std::memcmp(data, "II", 2) != 0) {
        return 0;
    }
    unsigned magic = 0;
    std::uint32_t ifd = 0;
    if (!tiff.u16(2, magic) || magic != 42 || !tiff.u32(4, ifd)) return 0;
    unsigned count = 0;
    if (!tiff.u16(ifd, count)) return 0;
    constexpr unsigned kOrientationTag = 0x0112;
    constexpr unsigned kShortType = 3;
    for (unsigned i = 0; i < count; ++i) {
        // Entries are 12 bytes each and follow the 2-byte count: with the directory at 8, they
        // start at 10, 22, 34.
        std::size_t entry = static_cast<std::size_t>(ifd) + 2 + 12 * static_cast<std::size_t>(i);
        unsigned tag = 0, type = 0, value = 0;
        if (!tiff.u16(entry, tag) || !tiff.u16(entry + 2, type)) return 0;
        if (tag != kOrientationTag) continue;
        // A short value sits in the first two bytes of the entry's value field in either byte
        // order, so it is read at 8 as 16 bits.
        if (type != kShortType || !tiff.u16(entry + 8, value)) return 0;
        return value >= 1 && value <= 8 ? static_cast<int>(value) : 0;
    }
    return 0;
}

}  // namespace

int exifOrientation(const std::uint8_t* data, std::size_t size) {
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8) return 0;
    std::size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) return 0;
        std::uint8_t marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte before a marker
            ++at;
            continue;
        }
        // Image data or its end: the EXIF block comes before both.
        if (marker == 0xDA || marker == 0xD9) return 0;
        // The length counts its own two bytes but not the marker's: a length of 16 means 14 bytes
        // of payload and the next marker 18 bytes on.
        std::size_t length = static_cast<std::size_t>(data[at + 2]) << 8 | data[at + 3];
        if (length < 2 || length > size - at - 2) return 0;
        const std::uint8_t* payload = data + at + 4;
        std::size_t payloadSize = length - 2;
        static const std::uint8_t kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
        // Other data can use the same marker, so a segment without the Exif header is stepped over
        // and the walk goes on.
        if (marker == 0xE1 && payloadSize >= 6 && std::memcmp(payload, kExif, 6) == 0) {
            return orientationInTiff(payload + 6, payloadSize - 6);
        }
        at += 2 + length;
    }
    return 0;
}
