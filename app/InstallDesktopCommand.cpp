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

// Whether the desktop's tools run a program at `path` named bare in an
// entry's Exec key: xdg-open outside a desktop environment splits the key at
// spaces without honouring quotes or escapes and reads it through the shell's
// `read` and `echo` (a backslash goes), then runs `which` on the word
// unquoted; GLib looks for the program with "%%" still doubled. Letters,
// digits, a few marks and UTF-8 beyond ASCII pass all of them.
bool plainPath(const std::string& path) {
    if (!g_utf8_validate(path.data(), static_cast<gssize>(path.size()), nullptr)) return false;
    for (const char c : path)
        if (static_cast<unsigned char>(c) < 0x80 && !g_ascii_isalnum(c) && std::string_view("/._-+,:@").find(c) == std::string_view::npos)
            return false;
    return true;
}

// The launcher the entry runs: the shell runs the program by its path, in
// single quotes, where every byte but the quote itself stands for itself.
std::string launcherScript(const std::string& program) {
    std::string quoted = "'";
    for (const char c : program) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    return "#!/bin/sh\n"
           "# Written by `drivlo install-desktop`: the desktop entry runs Drivlo through this\n"
           "# file, whose path the desktop's tools can run whatever the program's own path is.\n"
           "exec " + quoted + " open-file \"$@\"\n";
}

// Written whole in place of whatever stands there (a link or a FIFO is
// replaced, never written through or waited on).
bool write(const fs::path& file, const std::string& text, std::optional<mode_t> permissions = std::nullopt) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (auto failure = NSFileManager::writeFileAtPath(file.string(), Bytes(text.begin(), text.end()), permissions)) {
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
    const fs::path data = Container::dataHome();
    const fs::path launcher = data / "drivlo-desktop" / "open-file";
    if (!plainPath(launcher.string())) {
        std::fprintf(stderr,
                     "Nothing installed: the desktop's tools cannot run a program under %s (its path holds a space, a "
                     "quote, a sign such as %% or $, or is not UTF-8); set XDG_DATA_HOME to a folder of a plainer path.\n",
                     TerminalText::escaped(data.string()).c_str());
        return 1;
    }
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
                              launcher.string() +
                              " %f\n"
                              "Icon=drivlo\n"
                              "Terminal=false\n"
                              "NoDisplay=true\n"
                              "Categories=Office;Finance;\n"
                              "MimeType=" +
                              kBackupType + ";\n";
    if (!write(launcher, launcherScript(executable), 0700)) return 1;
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
