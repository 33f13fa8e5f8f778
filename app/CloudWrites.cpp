/*
 * Gives outstanding cloud database requests a last bounded wait, then reports on stderr those left
 * unanswered and the writes that failed.
 */
#include <cstdio>

#include "app/Commands.h"
#include "platform/foundation/TerminalText.h"
#include "platform/cloud/FIRDatabase.h"

namespace Commands {
void finishCloudWrites() {
    auto& database = FIRDatabase::database();
    if (!database.finishPendingRequests(kCloudWritesGrace))
        std::fprintf(stderr,
                     "Drivlo stopped waiting for the cloud database after %.0f s: %d request%s unanswered, and what "
                     "depended on %s was not written.\n",
                     kCloudWritesGrace, database.pendingRequests(), database.pendingRequests() == 1 ? " was" : "s were",
                     database.pendingRequests() == 1 ? "it" : "them");
    // Independent of the timeout above, so one run can print both messages; only the last
    // failure's text is given, whatever the count.
    if (const int failed = database.failedWrites())
        std::fprintf(stderr, "%d write%s to the cloud database failed; the last: %s\n", failed, failed == 1 ? "" : "s",
                     TerminalText::escaped(database.lastWriteFailure()).c_str());
}
}  // namespace Commands
