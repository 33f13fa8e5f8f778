#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/data/NSManagedObjectContext.h"
#include "platform/data/NSManagedObjectModel.h"

// One SQLite store "<directory>/<name>.sqlite" (WAL journal, so "-wal" and
// "-shm" files sit beside it) with its one context.
class NSPersistentContainer {
public:
    NSPersistentContainer(std::string name, NSManagedObjectModel model, std::filesystem::path directory);
    ~NSPersistentContainer();
    NSPersistentContainer(const NSPersistentContainer&) = delete;
    NSPersistentContainer& operator=(const NSPersistentContainer&) = delete;

    // Opens or creates the store and brings its tables up to the model.
    // Nothing on success (also when already loaded), else the error text.
    std::optional<std::string> loadPersistentStores();
    // The same context always; it fails every operation until the store is loaded and after close.
    std::shared_ptr<NSManagedObjectContext> viewContext() const { return context_; }
    // Drops unsaved changes and closes the connection, so the files may be replaced.
    void close();
    std::filesystem::path storeURL() const { return directory_ / (name_ + ".sqlite"); }
    const std::string& name() const { return name_; }
    const NSManagedObjectModel& managedObjectModel() const { return *model_; }

    // Whether a store file could be loaded with the model, read without
    // changing it: nothing when it is an SQLite database that passes the
    // integrity check, is not of a newer model version and has a table for
    // every entity; else the reason.
    static std::optional<std::string> validateStoreFile(const std::filesystem::path& sqliteFile,
                                                        const NSManagedObjectModel& model);

private:
    std::string name_;
    std::shared_ptr<const NSManagedObjectModel> model_;
    std::filesystem::path directory_;
    std::shared_ptr<NSManagedObjectContext> context_;
};
