/*
 * Loads and saves one JSON object per file. A load that finds an unusable file goes through
 * setAside, which renames it and tells the user, so callers see only an object or nothing.
 */
#include "platform/cloud/JsonFile.h"

#include <sys/stat.h>

#include "platform/foundation/BoundedFile.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/UserNotice.h"

std::optional<nlohmann::json> JsonFile::read(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                              const std::string& instead) {
    const auto contents = BoundedFile::read(file, maxBytes);
    if (contents.outcome == BoundedFile::Outcome::Missing) return std::nullopt;
    std::string why = contents.why;
    if (contents.outcome == BoundedFile::Outcome::Read) {
        // Parsing without exceptions gives a discarded value on bad syntax, which is not an object
        // either, so broken text and a valid array get the same reason.
        auto value = nlohmann::json::parse(contents.bytes, nullptr, false);
        if (value.is_object()) return value;
        why = "is not a JSON object";
    }
    setAside(file, why, instead);
    return std::nullopt;
}

void JsonFile::setAside(const std::filesystem::path& file, std::string why, const std::string& instead) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
        auto kept = file;
        kept += ".corrupt";
        // LocalAuth.json becomes LocalAuth.json.corrupt; if the rename fails, the notice still
        // goes out but without the "kept as" part.
        std::filesystem::rename(file, kept, ec);
        if (!ec) why += " (kept as " + kept.filename().string() + ")";
    }
    SystemLog::notice("Ignored " + file.string() + ": it " + why + "; " + instead + ".");
}

bool JsonFile::write(const std::filesystem::path& file, const nlohmann::json& value, bool ownerOnly) {
    if (NSFileManager::createDirectoryAtPath(file.parent_path().string(), true)) return false;
    const auto text = value.dump();
    return NSFileManager::createFileAtPath(file.string(), Bytes(text.begin(), text.end()),
                                           ownerOnly ? std::optional<mode_t>(S_IRUSR | S_IWUSR) : std::nullopt);
}
