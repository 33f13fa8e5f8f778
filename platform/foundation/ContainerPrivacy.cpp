#include "platform/foundation/ContainerPrivacy.h"

#include <sys/stat.h>

#include <system_error>

#include "platform/foundation/Container.h"
#include "platform/foundation/SystemLog.h"

namespace fs = std::filesystem;

namespace {
bool makeOwnerOnly(const fs::path& path, const fs::file_status& status) {
    if (status.type() != fs::file_type::directory && status.type() != fs::file_type::regular) return true;
    if ((status.permissions() & (fs::perms::group_all | fs::perms::others_all)) == fs::perms::none) return true;
    std::error_code ec;
    fs::permissions(path, fs::perms::group_all | fs::perms::others_all, fs::perm_options::remove, ec);
    if (ec) SystemLog::write("Container: cannot make \"" + path.string() + "\" owner-only: " + ec.message());
    return !ec;
}
}  // namespace

namespace ContainerPrivacy {
void restrictToOwner() {
    ::umask(S_IRWXG | S_IRWXO);
    tighten(Container::root());
}

bool tighten(const fs::path& folder) {
    std::error_code ec;
    bool all = makeOwnerOnly(folder, fs::symlink_status(folder, ec));
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code statusError;
        const auto status = it->symlink_status(statusError);
        all = (!statusError && makeOwnerOnly(it->path(), status)) && all;
    }
    if (ec) {
        SystemLog::write("Container: cannot walk \"" + folder.string() + "\": " + ec.message());
        return false;
    }
    return all;
}
}  // namespace ContainerPrivacy
