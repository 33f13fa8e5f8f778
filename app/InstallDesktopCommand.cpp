#include <glib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Commands.h"
#include "app/launch/DesktopSession.h"
#include "platform/foundation/TerminalText.h"
#include "platform/desktop/ProgramRun.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/NSFileManager.h"

namespace fs = std::filesystem;

namespace {
// The type the backup mail gives its attachment, so a mail program that
// opens it by type finds the application as a file manager does by name.
constexpr const char* kBackupType = "application/drivlotrackerbackup";
constexpr const char* kEntryName = "drivlo.desktop";

// A backup is a zip archive whose first entry is the store: told from other
// zips by its content (whatever its name), and by its name. The priority puts
// the content before names, as for the office formats that are zips too.
constexpr const char* kMimeInfo = R"(<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="application/drivlotrackerbackup">
    <comment>Drivlo backup</comment>
    <sub-class-of type="application/zip"/>
    <glob pattern="*.dlb"/>
    <magic priority="80">
      <match type="string" offset="0" value="PK\003\004">
        <match type="string" offset="30" value="Dorod.sqlite"/>
      </match>
    </magic>
  </mime-type>
</mime-info>
)";

// The XDG rules ignore a relative XDG_DATA_HOME or XDG_CONFIG_HOME; the
// desktop's tools run here must not write where it points either.
void ignoreRelativeFolders() {
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        if (const char* value = std::getenv(name); value && *value && !fs::path(value).is_absolute()) unsetenv(name);
}

// The program's path as the Exec key of a desktop entry writes it: quoted when
// it holds a reserved character, with '"', '`', '$' and '\' escaped inside the
// quotes and '%' doubled; then the escapes every string value takes ('\\',
// '\n', '\t', '\r'). Nothing when the path cannot be written there: not UTF-8,
// or a control character no escape covers.
std::optional<std::string> execArgument(const std::string& path) {
    if (!g_utf8_validate(path.data(), static_cast<gssize>(path.size()), nullptr)) return std::nullopt;
    bool reserved = false;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n' && c != '\t' && c != '\r') || byte == 0x7f) return std::nullopt;
        if (std::string_view(" \t\n\r\"'\\><~|&;$*?#()`").find(c) != std::string_view::npos) reserved = true;
    }
    std::string argument;
    for (const char c : path) {
        if (c == '%') argument += '%';
        else if (reserved && (c == '"' || c == '`' || c == '$' || c == '\\')) argument += '\\';
        argument += c;
    }
    if (reserved) argument = '"' + argument + '"';
    std::string value;
    for (const char c : argument) {
        switch (c) {
        case '\\': value += "\\\\"; break;
        case '\n': value += "\\n"; break;
        case '\t': value += "\\t"; break;
        case '\r': value += "\\r"; break;
        default: value += c;
        }
    }
    return value;
}

// Written whole in place of whatever stands there (a link or a FIFO is
// replaced, never written through or waited on).
bool write(const fs::path& file, const std::string& text) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (auto failure = NSFileManager::writeFileAtPath(file.string(), Bytes(text.begin(), text.end()))) {
        std::fprintf(stderr, "%s\n", TerminalText::escaped(*failure).c_str());
        return false;
    }
    return true;
}

bool run(const std::vector<std::string>& argv) {
    if (auto failure = ProgramRun::runToEnd(argv)) {
        std::fprintf(stderr, "%s\n", failure->c_str());
        return false;
    }
    return true;
}

bool onPath(const char* program) {
    gchar* found = g_find_program_in_path(program);
    g_free(found);
    return found != nullptr;
}
}  // namespace

namespace Commands {
int installDesktop(const std::string& executable) {
    ignoreRelativeFolders();
    const auto program = execArgument(executable);
    if (!program) {
        std::fprintf(stderr, "Nothing installed: a desktop entry cannot name the program %s (not UTF-8, or a control character).\n",
                     TerminalText::escaped(executable).c_str());
        return 1;
    }
    const fs::path data = Container::dataHome();
    const fs::path icon = data / "icons" / "hicolor" / "128x128" / "apps" / "drivlo.png";
    const auto drawn = DesktopSession::applicationIcon();
    const auto png = drawn.empty() ? std::nullopt : NSFileManager::contentsAtPath(drawn.string());
    if (!png || !write(icon, std::string(png->begin(), png->end())))
        std::fprintf(stderr, "The icon could not be installed; the entry goes without it.\n");

    const std::string entry = std::string("[Desktop Entry]\n"
                                          "Type=Application\n"
                                          "Name=Drivlo\n"
                                          "Comment=Mileage and expense log\n"
                                          "Exec=") +
                              *program +
                              " open-file %f\n"
                              "Icon=drivlo\n"
                              "Terminal=false\n"
                              "NoDisplay=true\n"
                              "Categories=Office;Finance;\n"
                              "MimeType=" +
                              kBackupType + ";\n";
    if (!write(data / "mime" / "packages" / "drivlo.xml", kMimeInfo)) return 1;
    if (!write(data / "applications" / kEntryName, entry)) return 1;
    if (!run({"update-mime-database", (data / "mime").string()})) return 1;
    // The entry is this user's choice for the type (their mimeapps.list).
    if (!run({"xdg-mime", "default", kEntryName, kBackupType})) return 1;
    std::printf("Installed %s and the type %s (*.dlb) in %s.\n", kEntryName, kBackupType,
                TerminalText::escaped(data.string()).c_str());
    // Outside a desktop environment xdg-open asks xdg-mime for a file's type,
    // which without `mimetype` asks `file`: that knows a backup only as a zip.
    if (!onPath("mimetype"))
        std::printf("Without the mimetype program (Debian: libfile-mimeinfo-perl), xdg-open outside a desktop "
                    "environment takes a backup for a zip file.\n");
    return 0;
}
}  // namespace Commands
