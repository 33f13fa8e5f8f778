#include "platform/foundation/Container.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "platform/foundation/NoFollowOpen.h"
#include "platform/foundation/SystemLog.h"

namespace fs = std::filesystem;

namespace {
const char* nonEmptyEnv(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v) ? v : nullptr;
}

fs::path userHome() {
    if (const char* home = nonEmptyEnv("HOME")) return home;
    // No HOME (a service, a stripped environment): the password database still knows it.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return found->pw_dir;
    return fs::temp_directory_path();
}

fs::path ensured(fs::path dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The caller's own file operation reports the failure in its context; the log keeps the cause.
    if (ec) SystemLog::write("Container: cannot create folder \"" + dir.string() + "\": " + ec.message());
    return dir;
}

// A folder of the container, made without following a link planted on the way.
fs::path ensuredBelowRoot(fs::path dir) {
    const int fd = NoFollowOpen::folder(dir, true);
    if (fd < 0)
        SystemLog::write("Container: cannot create folder " + NoFollowOpen::describe(dir, errno));
    else
        ::close(fd);
    return dir;
}
}  // namespace

namespace Container {
fs::path root() {
    if (const char* home = nonEmptyEnv("DRIVLO_HOME")) return ensured(home);
    return ensured(dataHome() / "drivlo");
}

fs::path dataHome() {
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = nonEmptyEnv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) return xdg;
    return userHome() / ".local" / "share";
}

fs::path applicationSupportDirectory() { return ensuredBelowRoot(root() / "Library" / "Application Support"); }
fs::path documentDirectory() { return ensuredBelowRoot(root() / "Documents"); }
fs::path preferencesDirectory() { return ensuredBelowRoot(root() / "Library" / "Preferences"); }
fs::path temporaryDirectory() { return ensuredBelowRoot(root() / "tmp"); }
}  // namespace Container
