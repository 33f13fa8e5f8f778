#include "shell/media/ImageUtils.h"

#include <filesystem>
#include <stdexcept>

#include "platform/foundation/Container.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSUUID.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "store/logging/FileLogger.h"

namespace {
// One plain name inside the folder: never the folder itself, its parent or a
// path that leads elsewhere. A NUL would cut the path short at the system call.
bool isPlainFileName(const std::string& name) {
    if (name.empty() || name == ".") return false;
    if (name.find("..") != std::string::npos) return false;
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// Documents followed directly by the folder text, which brings its own slash.
std::filesystem::path folderPath(const std::string& directory) {
    return std::filesystem::path(Container::documentDirectory().string() + directory);
}
}  // namespace

std::optional<std::string> ImageUtils::saveImageToDirectory(const std::shared_ptr<UIImage>& photo,
                                                            const std::string& directory,
                                                            const std::string& nameFormat) {
    FileLogger& log = FileLogger::instance();
    if (!photo) {
        log.writeToTextFileWithText("Image not saved: there is no image");
        return std::nullopt;
    }
    std::shared_ptr<UIImage> upright;
    try {
        upright = scaleAndRotateImage(photo);
    } catch (const std::logic_error& error) {
        log.writeToTextFileWithText(stringWithFormat("Image not saved: %@", std::string(error.what())));
        return std::nullopt;
    }
    auto png = UIImagePNGRepresentation(upright);
    if (!png) {
        log.writeToTextFileWithText("Image not saved: it cannot be encoded as PNG");
        return std::nullopt;
    }
    const std::filesystem::path folder = folderPath(directory);
    if (!NSFileManager::fileExistsAtPath(folder.string())) {
        // Only the folder itself; when this fails the write below says why.
        NSFileManager::createDirectoryAtPath(folder.string(), false);
    }
    std::string name = stringWithFormat(nameFormat, NSUUID::UUIDString());
    if (!isPlainFileName(name)) {
        log.writeToTextFileWithText(stringWithFormat("Image not saved: \"%@\" is not a plain file name", name));
        return std::nullopt;
    }
    // The file manager logs the cause of a failed write.
    if (!NSFileManager::createFileAtPath((folder / name).string(), *png)) return std::nullopt;
    return name;
}

std::shared_ptr<UIImage> ImageUtils::imageFromDirectory(const std::string& directory, const std::string& fileName) {
    if (!isPlainFileName(fileName)) return nullptr;
    return UIImage::imageWithContentsOfFile((folderPath(directory) / fileName).string());
}

bool ImageUtils::removeImageFromDirectory(const std::string& directory, const std::string& fileName) {
    FileLogger& log = FileLogger::instance();
    if (!isPlainFileName(fileName)) {
        log.writeToTextFileWithText(stringWithFormat("Image not removed: \"%@\" is not a plain file name", fileName));
        return false;
    }
    const std::filesystem::path path = folderPath(directory) / fileName;
    std::error_code ec;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ec))) {
        log.writeToTextFileWithText(stringWithFormat("Image not removed: \"%@\" is a folder", path.string()));
        return false;
    }
    // A missing file is an ordinary outcome (never stored, or already gone).
    return !NSFileManager::removeItemAtPath(path.string()).has_value();
}
