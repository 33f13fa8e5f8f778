/*
 * Makes a routing database from a map extract and answers route requests from it. Construction
 * starts the preparation: a kept database whose stamp matches the extract is used at once,
 * otherwise planetsplitter fills a partial folder, which its completion callback stamps and
 * renames into place. While the provider lives, each outcome ends in finish(), which creates the
 * router or records the failure. Requests go to the router if there is one and are otherwise
 * answered with an error. The callback shares a flag with the provider to learn whether it still
 * exists.
 */
#include "platform/maps/MapRoadData.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <system_error>

#include "platform/desktop/ProgramRun.h"
#include "platform/foundation/BoundedFile.h"
#include "platform/foundation/NoFollowOpen.h"
#include "platform/foundation/ReplacedFile.h"
#include "platform/foundation/SystemLog.h"
#include "platform/maps/MKDirections.h"
#include "platform/maps/OsmExtract.h"
#include "platform/maps/RoadMapIndex.h"
#include "platform/maps/RoutinoDirectionsProvider.h"

namespace fs = std::filesystem;

namespace {

// Beside the database's files: the size and time of the extract it was made from.
constexpr const char* kStamp = "made-from";
constexpr std::size_t kLongestReason = 240;

// For 5000 bytes and time 1700 this gives "5000 1700" and a newline. The text is compared whole,
// so changing its form makes every kept database count as outdated.
std::string stampOf(const RoadMapIndex::Source& source) {
    return std::to_string(source.bytes) + " " + std::to_string(source.modifiedNanoseconds) + "\n";
}

// A stamp that cannot be read counts as no match, so the database is made again. Two 64-bit
// numbers with their separators need at most 42 bytes, within the limit of 64.
bool madeFrom(const fs::path& folder, const RoadMapIndex::Source& source) {
    const auto stamp = BoundedFile::read(folder / kStamp, 64);
    return stamp.outcome == BoundedFile::Outcome::Read && stamp.bytes == stampOf(source);
}

// The last line a failed planetsplitter wrote, short enough for an alert.
std::string reasonOf(const std::string& said) {
    if (said.starts_with("cannot run "))
        return "planetsplitter, of the routino package, cannot be run on this device";
    std::string line;
    // Trailing line ends are skipped first, so output ending in blank lines still yields its last
    // line with text: "a\nb\n\n" gives "b".
    const std::size_t end = said.find_last_not_of(" \r\n");
    if (end != std::string::npos) {
        const std::size_t newline = said.find_last_of('\n', end);
        const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
        line = said.substr(start, end + 1 - start);
    }
    if (line.size() > kLongestReason) line = line.substr(0, kLongestReason) + "…";
    return line.empty() ? "planetsplitter failed" : "planetsplitter said: " + line;
}

// Folders of preparations of this process, each of its own: a preparation
// left behind by a provider let go never writes into a newer one's.
std::string partialName(const fs::path& folder) {
    static std::atomic<unsigned> made = 0;
    return folder.filename().string() + ".partial-" + std::to_string(::getpid()) + "-" + std::to_string(++made);
}

// Removes the half-made databases of earlier runs beside `folder`.
void removeLeftovers(const fs::path& folder) {
    std::error_code ec;
    // Must stay the same as the start of the names partialName() makes, or leftovers are no longer
    // found.
    const std::string prefix = folder.filename().string() + ".partial-";
    for (const auto& entry : fs::directory_iterator(folder.parent_path(), ec))
        if (entry.path().filename().string().starts_with(prefix)) fs::remove_all(entry.path(), ec);
}

}  // namespace

fs::path MapRoadDataProvider::databaseFolderFor(const fs::path& extract, const fs::path& cachesFolder) {
    return cachesFolder / OsmExtractReader::cacheNameOf(extract);
}

// folder_ is computed from extract_, so extract_ must stay declared before it. The preparation may
// already have ended, well or badly, when the constructor returns.
MapRoadDataProvider::MapRoadDataProvider(fs::path extract, fs::path cachesFolder)
    : extract_(std::move(extract)), folder_(databaseFolderFor(extract_, cachesFolder)) {
    prepare();
}

// The callback holds its own reference to the flag, so it can still read it after the provider is
// gone.
MapRoadDataProvider::~MapRoadDataProvider() { *alive_ = false; }

void MapRoadDataProvider::prepare() {
    const std::string refused = OsmExtractReader::refusal(extract_, {});
    if (!refused.empty()) return finish(refused);
    // Taken before planetsplitter starts: if the extract changes during the run, the stamp
    // describes the old one and the next start makes the database again.
    const auto source = RoadMapIndex::sourceOf(extract_);
    if (madeFrom(folder_, source)) return finish({});
    // Made in a folder of its own beside, and put in place once whole.
    const int caches = NoFollowOpen::folder(folder_.parent_path(), true);
    if (caches < 0) return finish("its folder cannot be made: " + NoFollowOpen::describe(folder_.parent_path(), errno));
    ::close(caches);
    removeLeftovers(folder_);
    const fs::path partial = folder_.parent_path() / partialName(folder_);
    const int made = NoFollowOpen::folder(partial, true);
    if (made < 0) return finish("its folder cannot be made: " + NoFollowOpen::describe(partial, errno));
    ::close(made);
    SystemLog::write("Road data for road distances are being made from " + extract_.string());
    // Results and temporary files share the partial folder, so removing that one folder clears up
    // after a failed run.
    ProgramRun::start({"planetsplitter", "--dir=" + partial.string(), "--tmpdir=" + partial.string(), extract_.string()},
                      std::nullopt, [this, alive = alive_, partial, source](std::optional<std::string> failure) {
                          std::error_code ec;
                          // Checked before any member is touched, since `this` may no longer
                          // exist; this branch uses captured copies only.
                          if (!*alive) {
                              fs::remove_all(partial, ec);
                              return;
                          }
                          if (failure) {
                              fs::remove_all(partial, ec);
                              return finish(reasonOf(*failure));
                          }
                          // The stamp goes in after a successful run and before the rename, so a
                          // database never appears in place without it.
                          const std::string stamp = stampOf(source);
                          std::string problem = ReplacedFile::write(partial / kStamp, {{stamp.data(), stamp.size()}}, 0600, false);
                          if (problem.empty()) {
                              // A rename cannot replace a folder that has files in it, so the old
                              // database goes first. If the program stops between the two steps,
                              // the next start finds no stamp and begins again.
                              fs::remove_all(folder_, ec);
                              fs::rename(partial, folder_, ec);
                              if (ec) problem = folder_.string() + ": " + ec.message();
                          }
                          if (!problem.empty()) {
                              fs::remove_all(partial, ec);
                              return finish("it cannot be kept: " + problem);
                          }
                          finish({});
                      });
}

// An empty text means success. This is where the state leaves Preparing, and router_ is set only
// here.
void MapRoadDataProvider::finish(const std::string& failure) {
    if (failure.empty()) {
        state_ = State::Ready;
        router_ = std::make_shared<RoutinoDirectionsProvider>(folder_.string());
        SystemLog::write("Road distances come from the road data made from " + extract_.string());
        return;
    }
    state_ = State::Failed;
    failure_ = failure;
    SystemLog::write("Road data cannot be made from " + extract_.string() + ": " + failure);
}

// Requests arriving before the router exists are not queued: the handler is called with the error
// before this returns, and the caller has to ask again later.
void MapRoadDataProvider::calculateDirections(const MKDirectionsRequest& request, MKDirectionsHandler answer) {
    if (router_) return router_->calculateDirections(request, std::move(answer));
    answer(nullptr, NSError::errorWithDomain(MKErrorDomain, MKErrorRoutingNotSetUp,
                                             state_ == State::Preparing
                                                 ? "The road data are still being made from the map."
                                                 : "The road data could not be made from the map: " + failure_));
}

// Returns at once while there is no router; it does not wait for planetsplitter.
void MapRoadDataProvider::waitUntilIdle() {
    if (router_) router_->waitUntilIdle();
}
