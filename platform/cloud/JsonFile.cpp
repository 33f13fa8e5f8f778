#include "platform/cloud/JsonFile.h"

#include <sys/stat.h>

#include <fstream>

std::optional<nlohmann::json> JsonFile::read(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    auto value = nlohmann::json::parse(in, nullptr, false);
    if (!value.is_object()) return std::nullopt;
    return value;
}

bool JsonFile::write(const std::filesystem::path& file, const nlohmann::json& value, bool ownerOnly) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    auto temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        if (ownerOnly) ::chmod(temporary.c_str(), S_IRUSR | S_IWUSR);
        out << value.dump();
        out.flush();
        if (!out) return false;
    }
    std::filesystem::rename(temporary, file, ec);
    return !ec;
}
