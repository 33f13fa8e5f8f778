#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/foundation/NSDateFormatter.h"
#include "platform/location/CLLocation.h"

// What the recording readers share: their error, the file's text, its times
// and its positions.

// A recording that cannot be read as fixes; the message names the file or the
// entry and what is wrong with it.
class TrackFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole file as text.
std::string trackFileText(const std::filesystem::path& path);

// Reads and writes times with an ICU pattern in UTC, whatever the user's zone and language.
NSDateFormatter utcFormatter(const std::string& pattern);

// The instant a time text names, read with an ICU pattern; a text without a
// zone is taken as UTC. `where` names the entry in the error.
NSDate trackTimestamp(const std::string& text, const std::string& pattern, const std::string& where);

// A fix at a checked position: finite, on the globe, and not the (0, 0) a
// logger writes when it has no position.
CLLocation trackFix(double latitude, double longitude, CLLocationAccuracy accuracy, NSDate timestamp,
                    const std::string& where);

// The number a text holds, all of it; `what` and `where` name it in the error.
double trackNumber(const std::string& text, const std::string& what, const std::string& where);
