#pragma once
#include <memory>
#include <string>

#include "store/backup/RestoreProcess.h"
#include "store/backup/RootViewRefreshing.h"

// Restores the store from an archive the user opened with the application, or
// undoes the last restore, and has the screens refreshed when it worked.
class RestoreController {
public:
    RestoreController();

    // Unpacks the archive at the file URL and restores it: 1013, after which
    // rootViewCtrl_ is told forceRefresh("kRestoreType"); otherwise 1011, and
    // the user has been shown that the restore did not succeed.
    std::shared_ptr<AppError> restore(const std::string& fileURL);
    // 1013, after which rootViewCtrl_ is told forceRefresh("kUndoRestoreType"); otherwise 1012.
    std::shared_ptr<AppError> undoRestore();
    // Whether a restore can be undone.
    bool isOrgExists() const;

    std::shared_ptr<RootViewRefreshing> rootViewCtrl_;
    // The worker of every call (replaceable, so a test can make a step fail).
    std::shared_ptr<RestoreProcess> restoreProcess_;

private:
    void forgetTripsOfTheReplacedStore();
};
