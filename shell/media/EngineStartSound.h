#pragma once
#include <string>

#include "platform/foundation/NSFileManager.h"

// The short engine-start sound the application ships as "carstartgarage.wav".
// The program makes it itself, so no recording has to be carried around.
class EngineStartSound {
public:
    inline static const std::string kFileName = "carstartgarage.wav";
    static constexpr int kSampleRate = 22050;
    static constexpr double kDuration = 0.3;  // seconds

    // A rising engine-like hum, 16-bit mono PCM, as a complete WAVE file.
    static Bytes waveData();

    // Writes the sound into `directory` unless a file of that name is already
    // there (a file put there on purpose stays). True when the file exists
    // afterwards; false for an empty folder name or a failed write (logged).
    static bool ensureInDirectory(const std::string& directory);
};
