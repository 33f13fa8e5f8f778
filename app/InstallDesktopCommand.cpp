#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Commands.h"
#include "app/launch/DesktopSession.h"
#include "platform/desktop/ProgramRun.h"

namespace fs = std::filesystem;

namespace {
// The type the backup mail gives its attachment, so a mail program that
// opens it by type finds the application as a file manager does by name.
constexpr const char* kBackupType = "application/drivlotrackerbackup";
constexpr const char* kEntryName = "drivlo.desktop";

fs::path dataHome() {
    if (const char* home = std::getenv("XDG_DATA_HOME"); home && *home) return home;
    const char* user = std::getenv("HOME");
    return fs::path(user ? user : ".") / ".local" / "share";
}

bool write(const fs::path& file, const std::string& text) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::trunc);
    out << text;
    out.close();
    if (!out) std::fprintf(stderr, "Cannot write %s\n", file.c_str());
    return static_cast<bool>(out);
}

// A desktop entry's Exec field quotes a path with spaces or specials.
std::string execQuoted(const std::string& path) {
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

bool run(const std::vector<std::string>& argv) {
    if (auto failure = ProgramRun::runToEnd(argv)) {
        std::fprintf(stderr, "%s\n", failure->c_str());
        return false;
    }
    return true;
}
}  // namespace

namespace Commands {
int installDesktop(const std::string& executable) {
    const fs::path data = dataHome();
    const fs::path icon = data / "icons" / "hicolor" / "128x128" / "apps" / "drivlo.png";
    std::error_code ec;
    fs::create_directories(icon.parent_path(), ec);
    const auto drawn = DesktopSession::applicationIcon();
    if (drawn.empty() || (fs::copy_file(drawn, icon, fs::copy_options::overwrite_existing, ec), ec))
        std::fprintf(stderr, "The icon could not be installed; the entry goes without it.\n");

    const std::string mime = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                                         "  <mime-type type=\"") +
                             kBackupType +
                             "\">\n"
                             "    <comment>Drivlo backup</comment>\n"
                             "    <glob pattern=\"*.dlb\"/>\n"
                             "  </mime-type>\n"
                             "</mime-info>\n";
    const std::string entry = std::string("[Desktop Entry]\n"
                                          "Type=Application\n"
                                          "Name=Drivlo\n"
                                          "Comment=Mileage and expense log\n"
                                          "Exec=") +
                              execQuoted(executable) +
                              " open-file %f\n"
                              "Icon=drivlo\n"
                              "Terminal=false\n"
                              "NoDisplay=true\n"
                              "Categories=Office;Finance;\n"
                              "MimeType=" +
                              kBackupType + ";\n";
    if (!write(data / "mime" / "packages" / "drivlo.xml", mime)) return 1;
    if (!write(data / "applications" / kEntryName, entry)) return 1;
    if (!run({"update-mime-database", (data / "mime").string()})) return 1;
    // The entry is this user's choice for the type (their mimeapps.list).
    if (!run({"xdg-mime", "default", kEntryName, kBackupType})) return 1;
    std::printf("Installed %s and the type %s (*.dlb) in %s.\n", kEntryName, kBackupType, data.c_str());
    return 0;
}
}  // namespace Commands
