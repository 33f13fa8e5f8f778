#pragma once
#include <memory>
#include <mutex>

class NSPersistentContainer;

// The store side of the application delegate: it owns the container "Dorod"
// and the one save path that every table uses after each change. The shell's
// application delegate is one of these.
class AppDelegateStore {
public:
    virtual ~AppDelegateStore() = default;

    // Created and loaded on first use, then kept. A store that cannot be loaded
    // logs "Unresolved error %@, %@", tells standard error which file and why,
    // and ends the process with a failure status: the application has no mode
    // without its store.
    std::shared_ptr<NSPersistentContainer> persistentContainer();
    // Saves the one context when it has changes; a failed save ends the process as above.
    // While a batch is open the save waits for the batch's end.
    void saveContext();
    // A batch makes the saves of several table operations one transaction (a
    // whole trip is written or not at all, and committed once). Batches nest;
    // the outermost end saves.
    void beginBatch();
    void endBatch();
    // A step of the open batch failed: everything written since the outermost
    // batch began is dropped, now and at its end, so nothing of it is
    // committed. Outside a batch it drops the unsaved changes.
    void rollbackBatch();

    // Restore swaps the store's files while the application runs: close first,
    // then reopen on the new files; the new context goes to AppCentral.
    void closeStore();
    // Answers false (and keeps the store closed) when the files do not load,
    // so the caller can put the original files back and try again.
    bool reopenStore();

private:
    std::shared_ptr<NSPersistentContainer> makeLoadedContainer(std::string* error);

    std::mutex mutex_;
    std::shared_ptr<NSPersistentContainer> container_;
    int batchDepth_ = 0;
    bool batchFailed_ = false;
};
