#include "shell/media/EngineStartSound.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <vector>

#include "platform/media/WaveFile.h"

Bytes EngineStartSound::waveData() {
    const int count = static_cast<int>(std::lround(kDuration * kSampleRate));
    const int fade = kSampleRate / 100;  // 10 ms in and out, so the sound starts and ends without a click
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double progress = static_cast<double>(i) / count;
        // The pitch climbs as an engine revs up; a second harmonic gives it body.
        const double frequency = 90 + 110 * progress;
        phase += 2 * std::numbers::pi * frequency / kSampleRate;
        double envelope = 1;
        if (i < fade) envelope = static_cast<double>(i) / fade;
        if (count - 1 - i < fade) envelope = static_cast<double>(count - 1 - i) / fade;
        const double value = 0.65 * std::sin(phase) + 0.25 * std::sin(2 * phase);
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(value * envelope * 32767 * 0.9));
    }
    return encodeWavePCM16(samples, kSampleRate);
}

bool EngineStartSound::ensureInDirectory(const std::string& directory) {
    if (directory.empty()) return false;
    const std::string path = (std::filesystem::path(directory) / kFileName).string();
    if (NSFileManager::fileExistsAtPath(path)) return true;
    // The file manager logs why a write failed.
    return NSFileManager::createFileAtPath(path, waveData());
}
