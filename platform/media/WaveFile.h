#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSFileManager.h"

// What a RIFF/WAVE file's header says about its sound.
struct WaveFormat {
    int formatTag = 0;        // 1 integer PCM, 3 floating point, 0xFFFE extensible
    int channels = 0;
    int sampleRate = 0;       // frames per second
    int bitsPerSample = 0;
    std::uint32_t dataBytes = 0;

    std::uint32_t frameCount() const;
    double duration() const;  // seconds
};

// Reads and checks the header of a WAVE file held in memory. On failure gives
// nothing and says why in `reason`: not a RIFF/WAVE file, no or a malformed
// "fmt " chunk, an encoding other than PCM or floating point, sizes that do
// not agree with each other, or a chunk that runs past the end of the data.
std::optional<WaveFormat> readWaveFormat(const Bytes& data, std::string& reason);

// 16-bit integer PCM samples (interleaved when there are several channels)
// as a complete WAVE file.
Bytes encodeWavePCM16(const std::vector<std::int16_t>& samples, int sampleRate, int channels = 1);
