#pragma once
#include <filesystem>
#include <string>

#include "app/detection_page/PageRecordings.h"

// docs/detection.md: how the trips the application records compare with the
// drives each real recording holds.
namespace DetectionPage {
// The page's opening: what was played and how the columns are measured.
std::string header();
// One recording's section: replays it to the application on a virtual clock
// (needs an open store and a fresh process) and sets its drives beside the
// trips. Throws GpxError or TrackFileError for a file that cannot be read.
std::string section(const PageRecording& recording, const std::filesystem::path& tracks);
}  // namespace DetectionPage
