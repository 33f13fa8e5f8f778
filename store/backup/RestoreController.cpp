#include "store/backup/RestoreController.h"

RestoreController::RestoreController() : restoreProcess_(std::make_shared<RestoreProcess>()) {}

std::shared_ptr<AppError> RestoreController::restore(const std::string& fileURL) {
    // A refused archive leaves nothing unpacked, which the restore then reports.
    restoreProcess_->unzipFileFor(fileURL);
    auto result = restoreProcess_->restore();
    if (result->code_ == RestoreErrorCode::AOk && rootViewCtrl_) rootViewCtrl_->forceRefresh("kRestoreType");
    return result;
}

std::shared_ptr<AppError> RestoreController::undoRestore() {
    auto result = restoreProcess_->undoRestore();
    if (result->code_ == RestoreErrorCode::AOk && rootViewCtrl_) rootViewCtrl_->forceRefresh("kUndoRestoreType");
    return result;
}

bool RestoreController::isOrgExists() const { return restoreProcess_->isOriginalExists(); }
