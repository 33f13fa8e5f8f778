/*
 * Takes group and other permissions away from the container. restrictToOwner sets the process's
 * umask for files made later, then has tighten walk the existing tree and pass each entry to
 * makeOwnerOnly.
 */
#include "platform/foundation/ContainerPrivacy.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/foundation/Container.h"
#include "platform/foundation/SystemLog.h"

namespace fs = std::filesystem;

namespace {
// True when the entry needs no change or was changed, false when it was left open. Links and
// special files are passed over.
bool makeOwnerOnly(const fs::path& path, const fs::file_status& status) {
    if (status.type() != fs::file_type::directory && status.type() != fs::file_type::regular) return true;
    if ((status.permissions() & (fs::perms::group_all | fs::perms::others_all)) == fs::perms::none) return true;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return true;  // gone meanwhile
    // A file of other names may be one from outside linked in: its mode is not the container's to change.
    if (S_ISREG(info.st_mode) && info.st_nlink > 1) {
        SystemLog::write("Container: \"" + path.string() + "\" has other names (hard links); its mode is left as it is");
        return false;
    }
    // Never through a link put in its place meanwhile.
    if (::fchmodat(AT_FDCWD, path.c_str(), info.st_mode & 07700, AT_SYMLINK_NOFOLLOW) != 0) {
        SystemLog::write("Container: cannot make \"" + path.string() + "\" owner-only: " + std::strerror(errno));
        return false;
    }
    return true;
}
}  // namespace

namespace ContainerPrivacy {
void restrictToOwner() {
    ::umask(S_IRWXG | S_IRWXO);
    // The umask is set before the walk, so what is created meanwhile is private already.
    tighten(Container::root());
}

bool tighten(const fs::path& folder) {
    std::error_code ec;
    bool all = makeOwnerOnly(folder, fs::symlink_status(folder, ec));
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code statusError;
        const auto status = it->symlink_status(statusError);
        // makeOwnerOnly stands before `all`, so one failure does not keep the later entries from
        // being tightened.
        all = (!statusError && makeOwnerOnly(it->path(), status)) && all;
    }
    // A walk that broke off leaves entries unvisited, so it cannot count as done.
    if (ec) {
        SystemLog::write("Container: cannot walk \"" + folder.string() + "\": " + ec.message());
        return false;
    }
    return all;
}
}  // namespace ContainerPrivacy
