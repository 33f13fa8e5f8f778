/*
 * Zips the log file into Documents and reads the archive back into memory. Each step that fails
 * goes through one lambda, which records the reason and removes the partial file.
 */
#include "store/screens/LogArchive.h"

#include "platform/foundation/Container.h"
#include "platform/foundation/StringFormat.h"
#include "store/backup/ZipArchiveWriter.h"
#include "store/logging/FileLogger.h"

std::optional<LogArchive> LogArchive::make(const std::string& momentText, std::string* error) {
    LogArchive archive;
    archive.path = Container::documentDirectory() / stringWithFormat("ZirodOzi-%@.zip", momentText);
    auto fail = [&](const std::string& why) -> std::optional<LogArchive> {
        if (error) *error = why;
        std::error_code ignored;
        // The directory check matters because remove would also delete an empty directory of that
        // name. The error_code overloads keep the clean-up from throwing.
        if (!std::filesystem::is_directory(archive.path, ignored)) std::filesystem::remove(archive.path, ignored);
        return std::nullopt;
    };

    std::string why;
    auto writer = ZipArchiveWriter::create(archive.path, &why);
    if (!writer) return fail(why);
    if (auto failed = writer->addFile(stringWithFormat("ZirodOzi-%@.txt", momentText), FileLogger::logFilePath()))
        return fail(*failed);
    // Closing writes the zip's central directory, so the file must be closed before it is read
    // back.
    if (auto failed = writer->close()) return fail(*failed);
    auto bytes = NSFileManager::contentsAtPath(archive.path.string());
    if (!bytes) return fail("cannot read " + archive.path.string());
    archive.bytes = std::move(*bytes);
    return archive;
}
