/*
 * Supplies the fixed table behind the detection page: which track files to replay, which part of
 * them, and a written remark on how the trips differ from the drives. The command-line program
 * walks the table in order for --list and searches it by name for the one recording it replays.
 * The remarks are plain text, not computed, so a change to the detection rules or to a track file
 * leaves them as they stand until someone rewrites them.
 */
#include "app/detection_page/PageRecordings.h"

// Each entry gives its values in the field order of PageRecording. Apart from the file list they
// are all strings, so two swapped values still compile. Names must differ, because the lookup by
// name stops at the first match. File order is play order, not number order: "chemnitz-two" plays
// trackData9 before trackData8.
const std::vector<PageRecording>& pageRecordings() {
    // The figures in the remarks hang together: 7 m/s over a minute is 7 x 60 = 420 m, or 25.2
    // km/h. Four slow checks in six minutes means 90 s each, so a stop of 4 min 13 s (253 s) falls
    // short of the 360 s that end a trip.
    static const std::vector<PageRecording> recordings = {
        {"munich-1s", "Munich, a fix a second", {"barefoot_x0001-001.json"}, "car", "", "",
         "Town streets: the 10-second chords cut the turns, and the short chords while stopping at lights are "
         "lost."},
        {"munich-15s", "Munich, a fix every 15 s", {"barefoot_x0001-015.json"}, "car", "", "",
         "The same drive thinned out: each chord spans 15 s or more, so fewer fall under 30 m than with a fix "
         "a second."},
        {"istria", "Istria, a short loop", {"gpxpy_around-visnjan-with-car.gpx"}, "car", "", "",
         "The loop begins with 540 m out and back, which the straight first leg counts as the 160 m between its "
         "ends; the two-minute standstill is shorter than the four slow checks that end a trip."},
        {"bremen", "Bremen, motorway", {"envirocar_trackData2.geojson"}, "car", "", "",
         "The recording begins at motorway speed, so the trip is dated before its first fix; the first leg and "
         "the chords lose under 3 %."},
        {"chemnitz-van", "Chemnitz, a van in town", {"envirocar_trackData3.geojson"}, "car", "", "",
         "Stops of up to 170 s at lights stay within the trip; town chords lose 6 %."},
        {"chemnitz-two", "Chemnitz, two drives with a short stop",
         {"envirocar_trackData9.geojson", "envirocar_trackData8.geojson"}, "car", "", "",
         "A drive starting minutes after another is taken into it: the stop of 4 min 13 s is shorter than the "
         "four slow checks (six minutes) that end a trip."},
        {"rabat-ring", "Rabat, ring road", {"twizy_T3_04_22_2021_1.csv"}, "car", "", "",
         "The logger repeats its last position between GPS updates (about every 13 s); the chords span the "
         "repeats whole."},
        {"rabat-town", "Rabat, town and ring road", {"twizy_T1_07_01_2021.csv"}, "car", "", "",
         "As on the ring road: repeated positions cost nothing, town turns cost 2 %."},
        {"delft", "Delft, a long drive", {"gpsbabel_sbn-v13.gpx"}, "car", "", "",
         "The first minutes carry no trusted fix, so the drive starts after them; the chords lose 5 % on the "
         "winding parts."},
        {"stockholm", "Stockholm, with a GPS outage", {"gpsbabel_sbn.gpx"}, "car", "", "",
         "Creeping in town: the first minute above 7 m/s comes five minutes in and the first leg is one "
         "straight line, chords of 30 m or less are lost, and the 4.2-minute outage is one straight chord."},
        {"leipzig", "Leipzig, parked, a drive, parked", {"gpsbabel_iblue747~csv.gpx"}, "car", "", "",
         "Two hours of parked jitter before the drive and 73 minutes after it give no trip."},
        {"ontario-1", "Ontario, day one", {"gpsbabel_dg100.gpx"}, "car", "2020-02-14 18:00:00",
         "2020-02-15 01:00:00",
         "The logger stopped while parked (71, 50 and 24 minutes): each highway drive is one trip."},
        {"ontario-2", "Ontario, day two", {"gpsbabel_dg100.gpx"}, "car", "2020-02-15 06:00:00",
         "2020-02-15 23:00:00", "A shuffle of under a kilometre never covers 420 m in a minute: no trip."},
        {"ontario-3", "Ontario, day three", {"gpsbabel_dg100.gpx"}, "car", "2020-05-08 12:00:00",
         "2020-05-08 23:00:00",
         "A trip's distance runs on to the check that completes it, six minutes after its end date: trip 1 "
         "takes in the 90-m shuffle in the park and the start of drive 2, which trip 2 counts again."},
        {"hike", "Istria, a hike", {"gpxpy_korita-zbevnica.gpx"}, "on foot", "", "",
         "Walking at 2 to 3.5 km/h never comes near 7 m/s over a minute: no trip."},
        {"run", "San Francisco, a run", {"togeojson_run_gpxtpx.gpx"}, "on foot", "", "",
         "Running at about 10 km/h never comes near 7 m/s over a minute: no trip."},
        {"central-park", "Central Park, a bike ride", {"gpsbabel_bike~gpx.gpx"}, "bike", "", "",
         "A bike ride counts as a drive: the start rule knows only speed, the ride has a minute above 25 km/h, "
         "and its six-minute means stay above the stop speed until it ends."},
        {"munich-bike", "East of Munich, a bike ride", {"gpsbabel_garmin-edge-800-output.gpx"}, "bike", "", "",
         "A bike ride counts as a drive, as in Central Park; its auto-pauses are shorter than the four slow "
         "checks that end a trip."},
    };
    // The table is built on the first call and not changed afterwards, so a pointer to one of its
    // entries, as the lookup by name returns, stays valid while the program runs.
    return recordings;
}
