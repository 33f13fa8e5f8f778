/*
 * Builds the Markdown text of a page that sets the drives found in recorded tracks against the
 * trips the application stores when it is fed the same fixes. For each recording, section loads
 * the fixes, derives drives from the usable ones, replays all of them for the trips, and matches
 * the two by overlap in time. The replay moves the current clock when that is a virtual one, so
 * sections share this state and each replay sets it anew.
 */
#include "app/detection_page/DetectionPage.h"

#include <string>
#include <vector>

#include "app/recordings/RecordedTrack.h"
#include "app/recordings/TrackDrives.h"
#include "app/recordings/TrackFileSupport.h"
#include "app/replay/ReplaySession.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/StringFormat.h"
#include "platform/location/SyntheticFixSource.h"
#include "store/TripDataEx.h"

namespace {
// Serves both to parse the played bounds of a recording and to print times, so changing it also
// changes how those bounds must be written.
constexpr const char* kTimePattern = "yyyy-MM-dd HH:mm:ss";
// The application starts watching this long before the first fix.
constexpr double kLeadIn = 60;

std::string utcText(NSDate date) { return utcFormatter(kTimePattern).stringFromDate(date); }

std::string metersText(double meters) { return stringWithFormat("%.0f m", meters); }

// The fixes the device hands out, in time order: the files one after another,
// cut to the played part.
std::vector<CLLocation> playedFixes(const PageRecording& recording, const std::filesystem::path& tracks) {
    std::vector<CLLocation> fixes;
    for (const auto& file : recording.files) {
        // Nothing is sorted here, so the recording must list its files in time order.
        const auto more = readRecordedTrack(tracks / file);
        fixes.insert(fixes.end(), more.begin(), more.end());
    }
    // Only playedFrom is tested, so playedTo must be given along with it. Both bounds are
    // inclusive: with an end of 10:30:00, a fix at 10:30:00 stays and one at 10:30:01 goes.
    if (!recording.playedFrom.empty()) {
        const NSDate from = trackTimestamp(recording.playedFrom, kTimePattern, recording.name);
        const NSDate to = trackTimestamp(recording.playedTo, kTimePattern, recording.name);
        std::erase_if(fixes, [&](const CLLocation& fix) { return fix.timestamp() < from || to < fix.timestamp(); });
    }
    return fixes;
}

struct Trip {
    NSDate start;
    NSDate end;
    double meters = 0;
};

std::vector<Trip> replayedTrips(const std::shared_ptr<LocationSource>& source) {
    // The clock is set before the session is created, so the session begins ahead of the fixes: a
    // first fix at 08:00:00 puts the clock at 07:59:00. A clock that is not virtual is left alone.
    // The start date is dereferenced, so the source must not be empty.
    if (auto* clock = dynamic_cast<VirtualClock*>(&Clock::current()))
        clock->set(source->startDate()->timeIntervalSince1970() - kLeadIn);
    ReplaySession session;
    session.play(source, ReplayTime::AsRecorded);
    std::vector<Trip> trips;
    for (const auto& trip : session.recordedTrips()) {
        const auto& data = *trip->tData_;
        // A trip without an end becomes a span of no length at its start, and one without metres
        // counts as 0.
        const NSDate start = data.startDate_.value_or(NSDate());
        trips.push_back({start, data.endDate_.value_or(start), data.meters_ ? data.meters_->doubleValue() : 0});
    }
    return trips;
}

// Touching ends count as an overlap: a drive ending at 10:20:00 meets a trip starting at 10:20:00.
bool overlaps(const DriveSpan& drive, const Trip& trip) { return drive.start <= trip.end && trip.start <= drive.end; }

// What a drive is called by what moved.
std::string driveNoun(const PageRecording& recording) {
    // Other modes fall through to "drive". The noun must form its plural with a plain s, since
    // drivesText appends one.
    if (recording.mode == "bike") return "ride";
    if (recording.mode == "on foot") return "leg";
    return "drive";
}

// "drives 1-2" or "drive 3": the drives (numbered from 1) a trip's span meets.
std::string drivesText(const std::vector<std::size_t>& numbers, const std::string& noun) {
    if (numbers.empty()) return "no " + noun;
    if (numbers.size() == 1) return stringWithFormat("%s %zu", noun.c_str(), numbers[0]);
    // Only the first and last numbers are shown, so the list must be ascending; 1, 2 and 3 read as
    // "drives 1-3".
    return stringWithFormat("%ss %zu-%zu", noun.c_str(), numbers.front(), numbers.back());
}

std::string filesText(const PageRecording& recording) {
    std::string text;
    for (const auto& file : recording.files) text += (text.empty() ? "`" : ", then `") + file + "`";
    if (!recording.playedFrom.empty())
        text += " from " + recording.playedFrom + " to " + recording.playedTo + " UTC";
    return text;
}
}  // namespace

namespace DetectionPage {
std::string header() {
    // Only the stay radius, stay minutes and least metres are filled in from the rules. The other
    // figures below, such as the minute of lead-in that kLeadIn sets, are plain text and must be
    // edited by hand when the code they describe changes.
    const DriveRules rules;
    return "# Detection accuracy on real recordings\n"
           "\n"
           "Written by `tools/detection-page.sh`; a test fails when this page differs from what the script "
           "writes. Each recording in `../shared/tracks/` (see its `SOURCES.md`) is played to the application "
           "as the device would hand out its fixes, with automatic detection on, on a virtual clock that "
           "starts a minute before the first fix and runs 15 minutes past the last. Times are UTC.\n"
           "\n" +
           stringWithFormat(
               "- **Drives** (rides by bike, legs on foot) are what the recording itself holds, found from its "
               "usable fixes alone (accuracy above 0 and below 100 m): the vehicle stays where its fixes keep "
               "within %.0f m of one fix for %.0f minutes or more (standing, or a logger paused while parked); a "
               "drive runs from the last fix of one stay to the first fix of the next. Its length is the sum of "
               "the great-circle steps from fix to fix. Ways of %.0f m or less are not drives.\n",
               rules.stayRadius, rules.stayMinutes, rules.leastMeters) +
           "- **Trips** are what the application stored: the start is dated two minutes before the start "
           "check that found the drive, the end at the first of the four slow stop checks in a row that "
           "ended it; the distance is the trip's metres. Distance over length compares it with the drives "
           "the trip's span meets.\n"
           "\n"
           "The detector's rules explain the differences: a start check every 20 s needs the last minute "
           "above 7 m/s; the trip's first leg is one straight line from a sample of the minutes before; "
           "later road is counted in 10-second chords, and chords of 30 m or less are lost; a stop check "
           "every 120 s finds the car slow when the last six minutes average 3.5 m/s or less, and the "
           "fourth slow check in a row ends the trip.\n";
}

std::string section(const PageRecording& recording, const std::filesystem::path& tracks) {
    const auto source = SyntheticFixSource::withFixes(playedFixes(recording, tracks));
    // Drives come from the usable fixes only, while the replay below gets every played fix, as a
    // device would deliver them.
    const auto fixes = usableFixes(source->fixes());
    const auto drives = drivesIn(fixes);
    // An empty source has no start date to set the clock from, so it is not replayed.
    const auto trips = source->empty() ? std::vector<Trip>{} : replayedTrips(source);

    std::string text = "\n## " + recording.title + "\n\n" + filesText(recording) + "; " + recording.mode +
                       stringWithFormat("; %zu usable fixes of %zu.\n\n", fixes.size(), source->fixes().size());
    // The table has five columns, and every row added below must fill the same number; drive rows
    // leave the last cell blank because the ratio belongs to trips.
    text += "| | start | end | length or distance | distance / length |\n|---|---|---|---|---|\n";
    const std::string noun = driveNoun(recording);
    for (std::size_t i = 0; i < drives.size(); ++i)
        text += stringWithFormat("| %s %zu | %s | %s | %s | |\n", noun.c_str(), i + 1,
                                 utcText(drives[i].start).c_str(), utcText(drives[i].end).c_str(),
                                 metersText(drives[i].meters).c_str());
    for (std::size_t k = 0; k < trips.size(); ++k) {
        std::vector<std::size_t> met;
        double length = 0;
        for (std::size_t i = 0; i < drives.size(); ++i)
            if (overlaps(drives[i], trips[k])) {
                // Numbers start at 1 to match the labels in the drive rows. A drive that two trips
                // meet adds its full length to both.
                met.push_back(i + 1);
                length += drives[i].meters;
            }
        // A trip of 9500 m that meets drives of 4000 m and 6000 m gives 9500 / 10000, printed as
        // 0.950. A trip that meets no drive has length 0 and gets a dash, which also avoids
        // dividing by zero.
        const std::string share = length > 0 ? stringWithFormat("%.3f", trips[k].meters / length) : "-";
        text += stringWithFormat("| trip %zu (%s) | %s | %s | %s | %s |\n", k + 1, drivesText(met, noun).c_str(),
                                 utcText(trips[k].start).c_str(), utcText(trips[k].end).c_str(),
                                 metersText(trips[k].meters).c_str(), share.c_str());
    }
    // This row appears only when both lists are empty; drives without trips show simply as drive
    // rows with no trip row after them.
    if (drives.empty() && trips.empty()) text += "| no " + noun + ", no trip | | | | |\n";
    if (!recording.note.empty()) text += "\n" + recording.note + "\n";
    return text;
}
}  // namespace DetectionPage
