/*
 * Turns a recorded track file into location fixes by handing it to the reader its extension
 * selects; the match is exact, so a name ending in .GPX, or in no extension, ends in the
 * TrackFileError.
 */
#include "tests/app/tracks/RecordedTrack.h"

#include "platform/location/GpxTrackSource.h"
#include "tests/app/tracks/BarefootTrackReader.h"
#include "tests/app/tracks/EnviroCarTrackReader.h"
#include "tests/app/tracks/TrackFileSupport.h"
#include "tests/app/tracks/TwizyTrackReader.h"

std::vector<CLLocation> readRecordedTrack(const std::filesystem::path& path) {
    const auto kind = path.extension();
    if (kind == ".gpx") return GpxTrackSource::fromFile(path)->fixes();
    if (kind == ".geojson") return EnviroCarTrackReader::read(path);
    if (kind == ".json") return BarefootTrackReader::read(path);
    if (kind == ".csv") return TwizyTrackReader::read(path);
    throw TrackFileError(path.string() + ": no reader for this kind of file");
}
