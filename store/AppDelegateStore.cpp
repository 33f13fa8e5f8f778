/*
 * Owns the persistent container: opens it on first use, repairs typed spaces, saves or rolls back
 * its view context, and closes or reopens it. mutex_ guards container_, so the store is opened
 * once even when several callers ask together. Between beginBatch and the matching endBatch saves
 * are held back, and the outermost endBatch either saves everything or, after a rollback, discards
 * it. A failed open or save ends the process through unresolved; reopenStore instead reports
 * failure to its caller.
 */
#include "store/AppDelegateStore.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/data/NSPersistentContainer.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/StringFormat.h"
#include "store/AppCentral.h"
#include "store/DorodModel.h"
#include "store/TypedSpaceRepair.h"
#include "store/logging/FileLogger.h"

namespace {
std::filesystem::path storePath() { return Container::applicationSupportDirectory() / "Dorod.sqlite"; }

// The application has no mode without its store. The log keeps the line; the
// person at the terminal is told which file and why, and the process ends
// with a failure status (not an abort: nothing here is a programming fault).
[[noreturn]] void unresolved(const char* action, const std::filesystem::path& path, const std::string& error) {
    const std::string userInfo = "{ NSSQLiteStorePath = \"" + path.string() + "\"; }";
    FileLogger::instance().writeToTextFileWithText(stringWithFormat("Unresolved error %@, %@", error, userInfo));
    std::fprintf(stderr, "Drivlo cannot %s its store \"%s\": %s\n", action, path.c_str(), error.c_str());
    std::fflush(nullptr);
    // Quick exit: static objects may still hold the store that just failed.
    std::_Exit(EXIT_FAILURE);
}
}  // namespace

// Returns null only when the store does not load; a failed repair is logged and the container is
// still used. error may be null, as reopenStore passes it.
std::shared_ptr<NSPersistentContainer> AppDelegateStore::makeLoadedContainer(std::string* error) {
    auto container = std::make_shared<NSPersistentContainer>("Dorod", dorodModel(),
                                                             Container::applicationSupportDirectory());
    if (auto failure = container->loadPersistentStores()) {
        if (error) *error = *failure;
        return nullptr;
    }
    // Runs before the container is handed out, so the rollback below can discard only the repair's
    // own pending changes.
    const auto repaired = TypedSpaceRepair::repair(container->viewContext());
    if (repaired.failure) {
        // The names keep their old spaces; nothing else is lost.
        container->viewContext()->rollback();
        FileLogger::instance().writeToTextFileWithText(
            stringWithFormat("Typed spaces not repaired: %@", *repaired.failure));
    }
    return container;
}

std::shared_ptr<NSPersistentContainer> AppDelegateStore::persistentContainer() {
    // Held while loading, so a second caller waits for the first one's container. The result is
    // never null, since unresolved does not return.
    std::lock_guard lock(mutex_);
    if (!container_) {
        std::string error;
        container_ = makeLoadedContainer(&error);
        if (!container_) unresolved("open", storePath(), error);
    }
    return container_;
}

void AppDelegateStore::beginBatch() { ++batchDepth_; }

void AppDelegateStore::endBatch() {
    // An unmatched call is ignored. With two nested batches the inner call takes the depth from 2
    // to 1 and returns; the outer one reaches 0 and goes on, which also lets saveContext through.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    if (!batchFailed_) {
        saveContext();
        return;
    }
    // Cleared first so that the next batch starts fresh; the depth is 0 here, so rollbackBatch
    // does not set it again.
    batchFailed_ = false;
    rollbackBatch();
}

void AppDelegateStore::rollbackBatch() {
    // Marks the whole batch as failed: changes made after this point are dropped too when the
    // outermost batch ends.
    if (batchDepth_ > 0) batchFailed_ = true;
    std::shared_ptr<NSPersistentContainer> container;
    {
        std::lock_guard lock(mutex_);
        // Copied under the lock and used outside it. A store that is not open is left closed, as
        // there is nothing to roll back.
        container = container_;
    }
    if (container) container->viewContext()->rollback();
}

void AppDelegateStore::saveContext() {
    if (batchDepth_ > 0) return;
    auto container = persistentContainer();
    auto context = container->viewContext();
    if (!context->hasChanges()) return;
    if (auto failure = context->save()) unresolved("save", container->storeURL(), *failure);
}

void AppDelegateStore::closeStore() {
    std::lock_guard lock(mutex_);
    if (container_) container_->close();
    container_.reset();
    // The shared state must not keep a context whose store is closed.
    AppCentral::instance().setContext(nullptr);
}

bool AppDelegateStore::reopenStore() {
    std::shared_ptr<NSPersistentContainer> container;
    {
        std::lock_guard lock(mutex_);
        // The old store is closed before the same file is loaded again. If loading fails,
        // container_ stays null, and a later persistentContainer() tries once more.
        if (container_) container_->close();
        container_ = makeLoadedContainer(nullptr);
        container = container_;
    }
    AppCentral::instance().setContext(container ? container->viewContext() : nullptr);
    return container != nullptr;
}
