#include "platform/data/NSPersistentContainer.h"

#include <system_error>

#include "platform/data/SqliteDatabase.h"
#include "platform/data/StoreSchema.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/SystemLog.h"

namespace {
// The first few problems PRAGMA integrity_check reports, or nothing when it says "ok".
std::optional<std::string> integrityProblems(SqliteDatabase& db) {
    SqliteStatement stmt(db.handle(), "PRAGMA integrity_check(5)");
    if (!stmt.prepared()) return db.errorMessage();
    std::string problems;
    int rc;
    while ((rc = stmt.step()) == SQLITE_ROW) {
        auto line = stmt.columnText(0);
        if (line == "ok") continue;
        problems += (problems.empty() ? "" : "; ") + line;
    }
    if (rc != SQLITE_DONE) return db.errorMessage();
    if (problems.empty()) return std::nullopt;
    return problems;
}
}  // namespace

NSPersistentContainer::NSPersistentContainer(std::string name, NSManagedObjectModel model,
                                             std::filesystem::path directory)
    : name_(std::move(name)),
      model_(std::make_shared<const NSManagedObjectModel>(std::move(model))),
      directory_(std::move(directory)),
      context_(NSManagedObjectContext::make(model_)) {}

// The context may outlive the container (a holder keeps it); it keeps its store open until then.
NSPersistentContainer::~NSPersistentContainer() = default;

std::optional<std::string> NSPersistentContainer::loadPersistentStores() {
    if (context_->hasStore()) return std::nullopt;
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        std::string text = "cannot load the store " + storeURL().string() + ": " + why;
        SystemLog::write("NSPersistentContainer: " + text);
        return text;
    };
    if (auto problem = model_->validationError()) return fail(*problem);
    // Neither the folder nor the store is reached through a link planted in the container.
    if (auto failure = NSFileManager::createDirectoryAtPath(directory_.string(), true)) return fail(*failure);

    std::string error;
    // The connection is the context's alone, used on the main thread only (the
    // background checkpoints have a connection of their own): SQLite's own
    // locking of each call would guard against nothing.
    auto db =
        SqliteDatabase::open(storeURL(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, &error);
    if (!db) return fail(error);
    {
        // A file that is not a database is only noticed on first read; this is one.
        SqliteStatement mode(db->handle(), "PRAGMA journal_mode = WAL");
        if (!mode.prepared() || mode.step() != SQLITE_ROW) return fail(db->errorMessage());
        if (mode.columnText(0) != "wal") return fail("the WAL journal cannot be used (" + mode.columnText(0) + ")");
    }
    {
        // With the WAL journal a crash or power cut cannot corrupt the store at
        // this level; it can lose only the last saves. Recording saves every few
        // seconds, and a sync on each would keep the disk busy for nothing.
        SqliteStatement sync(db->handle(), "PRAGMA synchronous = NORMAL");
        if (!sync.prepared() || sync.step() != SQLITE_DONE) return fail(db->errorMessage());
    }
    if (auto failure = StoreSchema::prepare(*db, *model_)) return fail(*failure);
    // Saves then never wait for the log to be written back into a large store.
    db->checkpointInBackground();
    context_->attachStore(std::move(db));
    return std::nullopt;
}

void NSPersistentContainer::close() { context_->closeStore(); }

std::optional<std::string> NSPersistentContainer::validateStoreFile(const std::filesystem::path& sqliteFile,
                                                                    const NSManagedObjectModel& model) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(sqliteFile, ec)) return "no store file at " + sqliteFile.string();
    std::string error;
    auto db = SqliteDatabase::open(sqliteFile, SQLITE_OPEN_READONLY, &error);
    if (!db) return error;
    if (auto problems = integrityProblems(*db)) return "the store " + sqliteFile.string() + " is damaged: " + *problems;
    if (auto failure = StoreSchema::check(*db, model)) return failure;
    return std::nullopt;
}
