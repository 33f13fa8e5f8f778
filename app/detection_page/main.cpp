// Writes one part of docs/detection.md to standard output (tools/detection-page.sh
// puts the parts together):
//   detection_page --header             the page's opening
//   detection_page --list               the recordings' names, one a line
//   detection_page TRACKS_DIR NAME      the section of one recording, replayed
//                                       in a fresh container on a virtual clock
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/detection_page/DetectionPage.h"
#include "platform/data/NSPersistentContainer.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/SystemLog.h"
#include "store/AppCentral.h"
#include "store/AppDelegateStore.h"

namespace {
const char* kUsage = "usage: detection_page --header | --list | TRACKS_DIR NAME\n";

const PageRecording* recordingNamed(const std::string& name) {
    for (const auto& recording : pageRecordings())
        if (recording.name == name) return &recording;
    return nullptr;
}

// A container of its own, removed when the section is written.
class ScratchContainer {
public:
    ScratchContainer() {
        std::string pattern = (std::filesystem::temp_directory_path() / "drivlo-detection-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch container");
        path_ = pattern;
        setenv("DRIVLO_HOME", path_.c_str(), 1);
    }
    ~ScratchContainer() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

private:
    std::filesystem::path path_;
};

int writeSection(const std::filesystem::path& tracks, const PageRecording& recording) {
    ScratchContainer container;
    SystemLog::setEchoToStderr(false);
    Clock::setCurrent(std::make_shared<VirtualClock>());
    auto store = std::make_shared<AppDelegateStore>();
    AppCentral::instance().setContext(store->persistentContainer()->viewContext());
    AppCentral::instance().setDelegate(store);
    const std::string text = DetectionPage::section(recording, tracks);
    std::fputs(text.c_str(), stdout);
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    const std::string first = argc > 1 ? argv[1] : "";
    if (argc == 2 && first == "--header") {
        std::fputs(DetectionPage::header().c_str(), stdout);
        return 0;
    }
    if (argc == 2 && first == "--list") {
        for (const auto& recording : pageRecordings()) std::printf("%s\n", recording.name.c_str());
        return 0;
    }
    if (argc != 3 || first.rfind("--", 0) == 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const PageRecording* recording = recordingNamed(argv[2]);
    if (!recording) {
        std::fprintf(stderr, "detection_page: no recording named \"%s\"\n", argv[2]);
        return 2;
    }
    try {
        return writeSection(first, *recording);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "detection_page: %s\n", error.what());
        return 1;
    }
}
