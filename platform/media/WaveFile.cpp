/*
 * Reads the header of a RIFF/WAVE file into a WaveFormat and writes 16-bit PCM files of the same
 * layout. readWaveFormat() walks the chunks in order, leaves the "fmt " body to readFormatChunk()
 * and stops at the "data" chunk, noting its size without looking at the samples. Frame count and
 * duration are then worked out from the stored fields. Numbers are put together and taken apart
 * byte by byte, so the host's byte order and alignment do not matter.
 */
#include "platform/media/WaveFile.h"

#include <cstring>

namespace {

constexpr int kPCM = 1;
constexpr int kFloat = 3;
constexpr int kExtensible = 0xFFFE;

std::uint32_t le16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] | p[1] << 8); }
std::uint32_t le32(const std::uint8_t* p) {
    // Each byte is widened to unsigned before shifting; as a plain int, a top byte of 0x80 or more
    // would not fit when shifted by 24.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
bool tagIs(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

void put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(Bytes& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
void putTag(Bytes& out, const char* tag) {
    // Byte by byte: a range insert from a char pointer draws a false overflow warning from GCC 12.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// The accepted sizes are all whole bytes, so dividing the bits by 8 elsewhere loses nothing.
bool supportedEncoding(int tag, int bits) {
    if (tag == kPCM || tag == kExtensible) return bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (tag == kFloat) return bits == 32 || bits == 64;
    return false;
}

// The "fmt " chunk's body; false with a reason when it cannot describe a sound.
bool readFormatChunk(const std::uint8_t* p, std::uint32_t size, WaveFormat& format, std::string& reason) {
    // The fields read below fill exactly 16 bytes; a longer chunk is accepted and its extra bytes
    // are ignored.
    if (size < 16) {
        reason = "the \"fmt \" chunk is too short";
        return false;
    }
    format.formatTag = static_cast<int>(le16(p));
    format.channels = static_cast<int>(le16(p + 2));
    std::uint32_t rate = le32(p + 4);
    std::uint32_t byteRate = le32(p + 8);
    std::uint32_t blockAlign = le16(p + 12);
    format.bitsPerSample = static_cast<int>(le16(p + 14));
    if (!supportedEncoding(format.formatTag, format.bitsPerSample)) {
        reason = "unsupported encoding (format " + std::to_string(format.formatTag) + ", " +
                 std::to_string(format.bitsPerSample) + " bits per sample)";
        return false;
    }
    if (format.channels < 1 || rate < 1 || rate > 1'000'000) {
        reason = "no channels or an impossible sample rate";
        return false;
    }
    format.sampleRate = static_cast<int>(rate);
    std::uint32_t frameBytes = static_cast<std::uint32_t>(format.channels) * (format.bitsPerSample / 8);
    // Two channels of 16 bits make 4 bytes a frame, so 44100 Hz needs a byte rate of 176400. The
    // product is taken in 64 bits because a high rate with many channels would wrap in 32 and
    // could match by accident.
    if (blockAlign != frameBytes || byteRate != static_cast<std::uint64_t>(rate) * frameBytes) {
        reason = "the block size or byte rate does not match the channels, rate and sample size";
        return false;
    }
    return true;
}

}  // namespace

std::uint32_t WaveFormat::frameCount() const {
    std::uint32_t frameBytes = static_cast<std::uint32_t>(channels) * (bitsPerSample / 8);
    // An incomplete last frame is not counted: 10 bytes at 4 a frame are 2 frames. A format not
    // filled in gives 0 instead of a division by zero.
    return frameBytes == 0 ? 0 : dataBytes / frameBytes;
}

double WaveFormat::duration() const { return sampleRate > 0 ? static_cast<double>(frameCount()) / sampleRate : 0; }

std::optional<WaveFormat> readWaveFormat(const Bytes& data, std::string& reason) {
    if (data.size() < 12 || !tagIs(data.data(), "RIFF") || !tagIs(data.data() + 8, "WAVE")) {
        reason = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    WaveFormat format;
    bool haveFormat = false, haveData = false;
    // The first chunk follows the 12-byte RIFF header. A chunk with a 5-byte body moves this on by
    // 8 + 5 + 1 = 14 bytes, the last being padding.
    std::size_t at = 12;
    while (at + 8 <= data.size() && !haveData) {
        const std::uint8_t* header = data.data() + at;
        std::uint32_t size = le32(header + 4);
        std::size_t body = at + 8;
        // The loop condition ensures that body is within the file, so this subtraction cannot
        // wrap, whereas adding a huge size to body might on a 32-bit system.
        if (size > data.size() - body) {
            reason = "the \"" + std::string(reinterpret_cast<const char*>(header), 4) +
                     "\" chunk runs past the end of the file";
            return std::nullopt;
        }
        if (tagIs(header, "fmt ")) {
            if (!readFormatChunk(data.data() + body, size, format, reason)) return std::nullopt;
            haveFormat = true;
        } else if (tagIs(header, "data")) {
            // The format must come first, so a file whose chunks are the other way round is
            // refused.
            if (!haveFormat) {
                reason = "the sound data comes before its \"fmt \" chunk";
                return std::nullopt;
            }
            format.dataBytes = size;
            haveData = true;
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) {
        reason = haveFormat ? "no \"data\" chunk" : "no \"fmt \" chunk";
        return std::nullopt;
    }
    return format;
}

Bytes encodeWavePCM16(const std::vector<std::int16_t>& samples, int sampleRate, int channels) {
    // Samples are counted over all channels, two bytes each. The size is therefore even and no
    // padding byte is needed at the end.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto frameBytes = static_cast<std::uint32_t>(channels * 2);
    Bytes out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: the 44 header bytes less 8 are 36.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, kPCM);
    put16(out, static_cast<std::uint32_t>(channels));
    put32(out, static_cast<std::uint32_t>(sampleRate));
    put32(out, static_cast<std::uint32_t>(sampleRate) * frameBytes);
    put16(out, frameBytes);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    // The cast to unsigned keeps the bit pattern, so -1 is written as FF FF.
    for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
    return out;
}
