/*
 * Chooses a reader by the file's extension alone, without looking at the content.
 */
#include "app/recordings/RecordedTrack.h"

#include "app/recordings/BarefootTrackReader.h"
#include "app/recordings/EnviroCarTrackReader.h"
#include "app/recordings/TrackFileSupport.h"
#include "app/recordings/TwizyTrackReader.h"
#include "platform/location/GpxTrackSource.h"

std::vector<CLLocation> readRecordedTrack(const std::filesystem::path& path) {
    // The extension includes its dot and is compared with case, so "trip.GPX" reaches the throw at
    // the end, as does a name without an extension.
    const auto kind = path.extension();
    if (kind == ".gpx") return GpxTrackSource::fromFile(path)->fixes();
    if (kind == ".geojson") return EnviroCarTrackReader::read(path);
    if (kind == ".json") return BarefootTrackReader::read(path);
    if (kind == ".csv") return TwizyTrackReader::read(path);
    throw TrackFileError(path.string() + ": no reader for this kind of file");
}
