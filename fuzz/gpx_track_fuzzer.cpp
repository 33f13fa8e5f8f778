// A GPX track as the replay command reads it: from a file, any fault a GpxError.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzScratch.h"
#include "platform/foundation/Container.h"
#include "platform/location/GpxTrackSource.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzScratch::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = FuzzScratch::writeInput(Container::temporaryDirectory() / "track.gpx", data, size);
    try {
        auto track = GpxTrackSource::fromFile(file);
        // What the replay reads of it.
        (void)track->startDate();
        (void)track->endDate();
        (void)track->skippedPoints().size();
    } catch (const GpxError&) {
    }
    return 0;
}
