#pragma once
#include <string>
#include <vector>

// The recordings the detection page replays, with what the page says of them.
struct PageRecording {
    std::string name;                // one word, for the command line
    std::string title;               // the section heading
    std::vector<std::string> files;  // in the tracks folder, played one after another as one stream
    std::string mode;                // what moved: "car", "bike", "on foot"
    // Long recordings: only this part is played, UTC "yyyy-MM-dd HH:mm:ss"; empty: all of it.
    std::string playedFrom;
    std::string playedTo;
    // What the rules explain where the trips differ from the drives.
    std::string note;
};

const std::vector<PageRecording>& pageRecordings();
