#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/foundation/NSFileManager.h"

// The log file zipped for mailing: "ZirodOzi-<moment>.zip" in Documents, whose
// one entry is "Log.txt" under the name "ZirodOzi-<moment>.txt" (empty when
// there is no log). An archive of the same name is replaced.
struct LogArchive {
    std::filesystem::path path;
    Bytes bytes;

    // `momentText` names both the archive and its entry. Nothing when the
    // archive cannot be made or read back; *error then says why, and no
    // half-written archive is left behind.
    static std::optional<LogArchive> make(const std::string& momentText, std::string* error);
};
