#include "shell/media/ImageUtils.h"

#include <filesystem>

#include "platform/foundation/Container.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/StringFormat.h"
#include "store/logging/FileLogger.h"

namespace {
// One plain name inside the folder: never the folder itself, its parent or a
// path that leads elsewhere. A NUL would cut the path short at the system call.
bool isPlainFileName(const std::string& name) {
    if (name.empty() || name == ".") return false;
    if (name.find("..") != std::string::npos) return false;
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}
}  // namespace

bool ImageUtils::removeImageFromDirectory(const std::string& directory, const std::string& fileName) {
    FileLogger& log = FileLogger::instance();
    if (!isPlainFileName(fileName)) {
        log.writeToTextFileWithText(stringWithFormat("Image not removed: \"%@\" is not a plain file name", fileName));
        return false;
    }
    const std::filesystem::path path =
        std::filesystem::path(Container::documentDirectory().string() + directory) / fileName;
    std::error_code ec;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ec))) {
        log.writeToTextFileWithText(stringWithFormat("Image not removed: \"%@\" is a folder", path.string()));
        return false;
    }
    // A missing file is an ordinary outcome (never stored, or already gone).
    return !NSFileManager::removeItemAtPath(path.string()).has_value();
}
